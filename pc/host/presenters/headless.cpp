// The headless display: keys from the script in BIGPRINT_KEYS, a virtual
// clock, and the screen written to BIGPRINT_DUMP at every wait for a key
// and at exit (in graphics modes with a PNG picture beside the text). A dump
// that cannot be written ends the run with DUMP_FAILED_STATUS and one line
// on standard error: a run whose screens are lost must not pass for a good
// one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>

#include "bios/keyboard_bios.h"
#include "board/clock.h"
#include "video/cp437.h"
#include "video/display_state.h"
#include "bios/key_names.h"
#include "presenters/png.h"
#include "video/picture.h"
#include "presenters/presenters.h"
#include "board/speaker.h"

namespace {

enum : int {
    SCRIPT_USED_UP_STATUS = 3, // the program waits for a key and the script has no more
    DUMP_FAILED_STATUS = 4,    // a screen could not be written to BIGPRINT_DUMP
};

[[noreturn]] void dump_failed(const std::filesystem::path& file, int error)
{
    std::fprintf(stderr, "headless display: cannot write the screen to %s: %s\n", file.c_str(),
                 std::strerror(error));
    std::fflush(stderr);
    std::_Exit(DUMP_FAILED_STATUS);
}

// The whole of text in file, or the reason it is not there.
bool write_text_file(const std::filesystem::path& file, const std::string& text, int& error)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = errno;
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed)
        return true;
    error = written ? errno : write_error;
    return false;
}

class headless_presenter final : public presenter {
public:
    bool setup(const host_settings& settings, std::string& error)
    {
        script_.assign(settings.keys.begin(), settings.keys.end());
        if (!settings.dump_directory.empty()) {
            dump_dir_ = settings.dump_directory;
            std::error_code ec;
            std::filesystem::create_directories(dump_dir_, ec);
            if (ec) {
                error = "BIGPRINT_DUMP: cannot make the directory " + dump_dir_ + ": " + ec.message();
                return false;
            }
        }
        return true;
    }

    void present() override {}

    void wait_key() override
    {
        // A key given a time of its own that has already come stands in the
        // keyboard buffer: taking it is no wait, and no screen is written.
        const bool arrived = !script_.empty() && script_.front().wait_ms != 0 &&
                             last_taken_ns_ + script_.front().wait_ms * 1000000u <= machine_clock.now_ns;
        if (!arrived)
            dump("key");
        if (script_.empty()) {
            std::fprintf(stderr, "headless display: the program waits for a key and BIGPRINT_KEYS has no more\n");
            std::fflush(stderr);
            std::_Exit(SCRIPT_USED_UP_STATUS);
        }
        const scripted_key next = script_.front();
        script_.pop_front();
        const uint64_t arrival_ns = last_taken_ns_ + next.wait_ms * 1000000u;
        if (arrival_ns > machine_clock.now_ns)
            machine_clock.now_ns = arrival_ns;
        last_taken_ns_ = machine_clock.now_ns;
        type(next.key);
    }

    // One key at a time: a key of the script is typed when the one before
    // it has been taken (and its wait is over).
    void poll_keys() override
    {
        if (script_.empty())
            return;
        const uint64_t arrival_ns = last_taken_ns_ + script_.front().wait_ms * 1000000u;
        if (arrival_ns > machine_clock.now_ns)
            return;
        type(script_.front().key);
        script_.pop_front();
        last_taken_ns_ = machine_clock.now_ns;
    }

    void delay(uint16_t) override {}
    void tone(bool, uint16_t) override {}
    void finish(int) override { dump("exit"); }

private:
    static void type(uint16_t key)
    {
        if (key == KEY_CTRL_BREAK)
            keyboard_bios_break();
        else
            keyboard_bios_push(key);
    }

    void dump(const char* event)
    {
        if (dump_dir_.empty())
            return;
        ++dumps_;
        char name[16];
        std::snprintf(name, sizeof name, "%04u.txt", dumps_);
        std::ostringstream out;
        const screen_snapshot s = take_snapshot();
        out << "event=" << event << " mode=" << s.mode << " adapter=" << adapter_name(s.adapter) << " cols=" << s.columns
            << " rows=" << s.rows << " cursor=" << unsigned{s.cursor_row} << ',' << unsigned{s.cursor_column}
            << " beeps=" << speaker.beeps << " time=" << clock_now_ms();
        // Graphics modes have no text cells: the picture of the screen goes
        // beside the text file, and the header gives its size.
        rgb_picture picture;
        if (s.graphics && graphics_picture(picture)) {
            char png[16];
            std::snprintf(png, sizeof png, "%04u.png", dumps_);
            const std::filesystem::path png_file = std::filesystem::path(dump_dir_) / png;
            errno = 0;
            if (!write_png(png_file.string(), picture))
                dump_failed(png_file, errno != 0 ? errno : EIO);
            out << " width=" << picture.width << " height=" << picture.height << " picture=" << png;
        }
        out << '\n';
        for (uint16_t r = 0; r < s.rows; ++r) {
            for (uint16_t c = 0; c < s.columns; ++c)
                out << cp437_utf8(static_cast<uint8_t>(s.cells[size_t{r} * s.columns + c] & 0xFF));
            out << '\n';
        }
        static const char hex[] = "0123456789ABCDEF";
        for (uint16_t r = 0; r < s.rows; ++r) {
            for (uint16_t c = 0; c < s.columns; ++c) {
                const uint8_t a = static_cast<uint8_t>(s.cells[size_t{r} * s.columns + c] >> 8);
                out << hex[a >> 4] << hex[a & 0xF];
            }
            out << '\n';
        }
        const std::filesystem::path file = std::filesystem::path(dump_dir_) / name;
        int error = 0;
        if (!write_text_file(file, out.str(), error))
            dump_failed(file, error != 0 ? error : EIO);
    }

    std::deque<scripted_key> script_;
    uint64_t last_taken_ns_ = 0;
    std::string dump_dir_;
    unsigned dumps_ = 0;
};

} // namespace

std::unique_ptr<presenter> make_headless_presenter(const host_settings& settings, std::string& error)
{
    auto p = std::make_unique<headless_presenter>();
    if (!p->setup(settings, error))
        return nullptr;
    return p;
}
