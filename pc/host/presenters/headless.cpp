// The headless display: keys from the script in BIGPRINT_KEYS, a virtual
// clock, and the screen written to BIGPRINT_DUMP at every wait for a key
// and at exit (in graphics modes with a PNG picture beside the text).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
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
            std::_Exit(3);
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
        std::ofstream out(std::filesystem::path(dump_dir_) / name, std::ios::binary);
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
            write_png((std::filesystem::path(dump_dir_) / png).string(), picture);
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
