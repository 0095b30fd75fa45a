// What each key command of the wrapped view costs on a small text, on a
// 1 GiB text and on a text with one line of 60,000 characters, inside one
// process: the viewer runs on the emulated PC with a display that only
// hands it keys, so a key's cost is the command and the page it draws into
// video memory, timed from one wait for a key to the next. Every figure is
// the median over --pairs pairs of keys (the command and the one that
// undoes it), taken in --rounds rounds over the three texts in turn; the
// goal is the same cost on all three, so each large text's figure is given
// as a ratio to the small text's.
//
// A line of 60,000 characters cannot come from a file (the loader takes
// lines of at most 2046), so the texts are placed in the text block as the
// loader leaves it: line ends as NULs, the end marker after the text.
//
//     build/bin/talvo_wrap_bench [--size-mib 1024] [--pairs 200] [--rounds 3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bios/key_names.h"
#include "bios/keyboard_bios.h"
#include "machine.h"
#include "presenter.h"
#include "settings.h"
#include "talvo.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct keys_ended {};
struct program_ended {};

// Hands the viewer its keys and notes the time of every wait for one; no
// output, no waiting, no sound.
class bench_presenter final : public presenter {
public:
    bench_presenter(std::vector<uint16_t> keys, std::vector<clock_type::time_point>* waits)
        : keys_(std::move(keys)), waits_(waits)
    {
    }
    void present() override {}
    void wait_key() override
    {
        if (waits_ != nullptr)
            waits_->push_back(clock_type::now());
        if (next_ == keys_.size())
            throw keys_ended{};
        keyboard_bios_push(keys_[next_++]);
    }
    void poll_keys() override {}
    void delay(uint16_t) override {}
    void tone(bool, uint16_t) override {}
    void finish(int) override { throw program_ended{}; }

private:
    std::vector<uint16_t> keys_;
    std::vector<clock_type::time_point>* waits_;
    size_t next_ = 0;
};

// Prose lines of 0 to about 200 characters, words of 1 to 12 letters.
std::string prose_lines(size_t bytes, unsigned seed)
{
    std::string text;
    unsigned state = seed;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    while (text.size() < bytes) {
        const unsigned words = next(30);
        for (unsigned w = 0; w < words; ++w) {
            text.append(1 + next(12), static_cast<char>('a' + next(26)));
            text += ' ';
        }
        text += '\0';
    }
    return text;
}

// The text block as load_file leaves it, from a text whose line ends are
// NULs already.
void place_text(const std::string& pattern, pc_far_size size)
{
    set_presenter(std::make_unique<bench_presenter>(std::vector<uint16_t>{}, nullptr));
    host_settings settings = default_settings();
    settings.adapter = adapter_setting::ega;
    machine_reset(settings);
    screen_state = screen_state_record{};
    screen_state.text_kind = normal;
    screen_state.font12_enabled = 1;
    screen_state.font16_enabled = 1;
    init_screen();
    apply_zoom();
    if (!pc_dos_allocate_far(size + 1)) {
        std::fprintf(stderr, "no block of %llu bytes\n", static_cast<unsigned long long>(size + 1));
        std::exit(1);
    }
    for (pc_far_size at = 0; at < size; at += pattern.size()) {
        const size_t n = static_cast<size_t>(std::min<pc_far_size>(pattern.size(), size - at));
        std::memcpy(host_far_block + at, pattern.data(), n);
    }
    host_far_block[size - 1] = 0; // the text ends with a line end
    text_length = size;
    pc_far_put(text_length, END_MARKER);
    pc_far_size ends = 0;
    const uint8_t* const end = host_far_block + size;
    for (const uint8_t* p = host_far_block;
         (p = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)))) != nullptr; ++p)
        ++ends;
    last_line = ends - 1;
    top_line = 0;
    column_offset = 0;
    line_index[0].line_start = 0;
    line_index[0].line_length = measure_line(0);
    fill_window_down(1);
}

// The start of a line, by a walk from the text's start.
pc_far_size start_of_line(pc_far_size line)
{
    pc_far_size start = 0;
    for (pc_far_size l = 0; l < line; ++l)
        start += measure_line(start) + 1u;
    return start;
}

// Puts the line starting at start, line number `line`, on row 1 (unwrapped)
// with the given column offset.
void go_to_line(pc_far_size line, pc_far_size start, uint16_t column)
{
    top_line = line;
    line_index[0].line_start = start;
    line_index[0].line_length = measure_line(start);
    fill_window_down(1);
    column_offset = column;
}

struct text_case {
    const char* name;
    std::string pattern; // repeated to the size
    pc_far_size size;
    pc_far_size line;    // row 1's line at the start
    uint16_t column;     // and the column where wrapping is switched on
};

struct pair_case {
    const char* label;
    std::vector<uint16_t> keys; // one pair, or one round of the zoom key
};

// Runs the viewer on the placed text, wrapped at the level from row 1 at
// the line starting at start, column `column`, with the keys; returns the
// time of each key, from the wait before it to the wait after it.
std::vector<double> time_keys(pc_far_size line, pc_far_size start, uint16_t column, uint16_t level,
                              const std::vector<uint16_t>& keys)
{
    std::vector<clock_type::time_point> waits;
    set_presenter(std::make_unique<bench_presenter>(keys, &waits));
    try {
        screen_state.zoom_level = level;
        apply_zoom();
        auto_delay = 500;
        go_to_line(line, start, column);
        wrap_on();
        draw_page();
        command_loop();
    } catch (const keys_ended&) {
    } catch (const program_ended&) {
    }
    std::vector<double> times;
    for (size_t i = 1; i < waits.size(); ++i)
        times.push_back(std::chrono::duration<double, std::micro>(waits[i] - waits[i - 1]).count());
    return times;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    unsigned size_mib = 1024;
    unsigned pairs = 200;
    unsigned rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const unsigned value = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        if (option == "--size-mib")
            size_mib = value;
        else if (option == "--pairs")
            pairs = value;
        else if (option == "--rounds")
            rounds = value;
        else {
            std::fprintf(stderr, "usage: %s [--size-mib N] [--pairs N] [--rounds N]\n", argv[0]);
            return 2;
        }
    }

    // The long line: words, as prose is, 60,000 characters, between short
    // lines; row 1 starts in its middle.
    std::string long_line = prose_lines(4096, 7);
    const pc_far_size lines_before = static_cast<pc_far_size>(std::count(long_line.begin(), long_line.end(), '\0'));
    std::string words = prose_lines(70000, 11);
    std::replace(words.begin(), words.end(), '\0', ' ');
    long_line += words.substr(0, 60000) + '\0' + "the line after the long one takes a few rows" + '\0' +
                 prose_lines(4096, 13);

    const std::string small = prose_lines(4096, 5);
    const std::string block = prose_lines(1 << 20, 3);
    const std::string large_name = std::to_string(size_mib) + " MiB";
    const std::vector<text_case> texts = {
        {"small (4 KiB)", small, small.size(), 20, 0},
        {large_name.c_str(), block, static_cast<pc_far_size>(size_mib) << 20,
         static_cast<pc_far_size>(std::count(block.begin(), block.end(), '\0')) * (size_mib / 2), 0},
        {"60,000-char line", long_line, long_line.size(), lines_before, 30000},
    };
    const std::vector<pair_case> keys = {
        {"Down / Up", {KEY_DOWN, KEY_UP}},
        {"Up / Down", {KEY_UP, KEY_DOWN}},
        {"PgDn / PgUp", {KEY_PGDN, KEY_PGUP}},
        {"PgUp / PgDn", {KEY_PGUP, KEY_PGDN}},
        {"End / Home", {KEY_END, KEY_HOME}},
        {"F2 x5 (sum)", std::vector<uint16_t>(5, KEY_F1 + 0x100)},
        {"F8 / F8", {KEY_F1 + 0x700, KEY_F1 + 0x700}},
    };
    const uint16_t levels[] = {0, 3};

    std::printf("wrapped view, key to the next key wait (command and page drawn), medians of %u pairs, %u rounds\n",
                pairs, rounds);
    // times[level][pair][text][key of the pair]
    std::vector<std::vector<std::vector<std::vector<std::vector<double>>>>> times(
        std::size(levels), std::vector<std::vector<std::vector<std::vector<double>>>>(
                               keys.size(), std::vector<std::vector<std::vector<double>>>(
                                                texts.size(), std::vector<std::vector<double>>(5))));
    std::vector<double> first_up;
    std::vector<double> to_and_fro;
    for (unsigned r = 0; r < rounds; ++r) {
        for (size_t t = 0; t < texts.size(); ++t) {
            const text_case& text = texts[t];
            place_text(text.pattern, text.size);
            const pc_far_size start = start_of_line(text.line);
            for (size_t l = 0; l < std::size(levels); ++l) {
                for (size_t p = 0; p < keys.size(); ++p) {
                    std::vector<uint16_t> walk;
                    for (unsigned i = 0; i < pairs; ++i)
                        walk.insert(walk.end(), keys[p].keys.begin(), keys[p].keys.end());
                    const std::vector<double> each = time_keys(text.line, start, text.column, levels[l], walk);
                    const size_t group = keys[p].keys.size();
                    for (size_t i = 0; i < each.size(); ++i)
                        times[l][p][t][i % group].push_back(each[i]);
                }
            }
            if (t == 2) {
                // Once per view: the first Up from the line below into the
                // long line finds its rows from its start; every later move
                // inside it does not.
                const pc_far_size after = start + measure_line(start) + 1;
                first_up.push_back(time_keys(text.line + 1, after, 0, 0, {KEY_UP, KEY_UP}).at(0));
                // To and fro across the long line's end, from the second
                // row of the line after it: Up Up Down Down, the first
                // round left out.
                std::vector<uint16_t> walk;
                for (unsigned i = 0; i < pairs; ++i)
                    walk.insert(walk.end(), {KEY_UP, KEY_UP, KEY_DOWN, KEY_DOWN});
                const std::vector<double> each = time_keys(text.line + 1, after, 20, 0, walk);
                for (size_t i = 4; i + 4 <= each.size(); i += 4)
                    to_and_fro.push_back(each[i] + each[i + 1] + each[i + 2] + each[i + 3]);
            }
        }
    }
    for (size_t l = 0; l < std::size(levels); ++l) {
        std::printf("\nzoom level %u\n  %-12s", levels[l], "keys");
        for (const text_case& t : texts)
            std::printf(" %24s", t.name);
        std::printf("\n");
        for (size_t p = 0; p < keys.size(); ++p) {
            std::printf("  %-12s", keys[p].label);
            const auto& row = times[l][p];
            const size_t group = keys[p].keys.size();
            auto total = [&row, group](size_t t) {
                double sum = 0;
                for (size_t k = 0; k < group; ++k)
                    sum += median(row[t][k]);
                return sum;
            };
            const double anchor = total(0);
            for (size_t t = 0; t < texts.size(); ++t) {
                const double pair = total(t);
                char cell[64];
                if (group == 2)
                    std::snprintf(cell, sizeof cell, "%.1f+%.1f us", median(row[t][0]), median(row[t][1]));
                else
                    std::snprintf(cell, sizeof cell, "%.1f us", pair);
                if (t == 0)
                    std::printf(" %24s", cell);
                else
                    std::printf(" %17s (%4.2fx)", cell, pair / anchor);
            }
            std::printf("\n");
        }
    }
    std::printf("\nlevel 0, the 60,000-character line:\n"
                "  the first Up from the line below into it (a walk of the line)  %8.1f us\n"
                "  then Up Up Down Down across its end, from the next line's row 2 %8.1f us\n",
                median(first_up), median(to_and_fro));
    return 0;
}
