// The terminal display as a person meets it: the programs run in a real
// terminal (tmux), keys typed by name, the screen captured with its colours
// and read back as text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "presenters/colour_scheme.h"
#include "video/rgbi.h"
#include "bios/key_names.h"
#include "run_program.h"
#include "terminal_session.h"

namespace {

const std::vector<std::string> usage_rows = {"Format is:", "TALVO file", "where file",
                                             "is name of", "file to be", "examined."};
const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                               "lives in", "its git", "repository"};

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program run in the terminal from a shell that notes the terminal's
// settings before and after it, then prints its exit status and a prompt.
struct terminal_run {
    std::string dir = make_temp_dir("bigprint-terminal");
    std::unique_ptr<tmux_session> session;

    terminal_run(uint16_t columns, uint16_t rows, const std::string& program_command,
                 const std::map<std::string, std::string>& env = {})
    {
        const std::string command = "trap : INT; ulimit -c 0; stty -g > " + dir + "/before; " + program_command +
                                    "; echo \"status=$?\"; stty -g > " + dir + "/after; printf 'PROMPT$ '; exec sleep 600";
        session = std::make_unique<tmux_session>(columns, rows, command, env);
    }
    ~terminal_run()
    {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    bool ended() const { return std::filesystem::exists(dir + "/after"); }
    std::string settings_before() const { return slurp(dir + "/before"); }
    std::string settings_after() const { return slurp(dir + "/after"); }

    // Waits until the large rows of the emulated 80x25 screen at (top, left) read as expected.
    bool shows(int top, int left, const std::vector<std::string>& rows, terminal_capture& last,
               const std::string& adapter = "ega") const
    {
        return session->wait_until(
            [&](const terminal_capture& t) {
                return t.rows >= top + 25 && t.columns >= left + 80 &&
                       read_large_lines(t.screen(top, left, 80, 25, adapter)) == rows;
            },
            last);
    }

    bool prints(const std::string& text, terminal_capture& last) const
    {
        return session->wait_until([&](const terminal_capture& t) { return t.text().find(text) != std::string::npos; },
                                   last);
    }
};

class TerminalDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tmux_available())
            GTEST_SKIP() << "tmux is not installed";
    }
};

std::string talvo() { return shell_quote(program_path("talvo")); }

// A fresh directory holding text.txt: count lines "line 1", "line 2", ...
// each followed by tail.
std::string dir_with_lines(const std::string& prefix, int count, const std::string& tail = "")
{
    const std::string dir = make_temp_dir(prefix);
    std::ofstream out(dir + "/text.txt", std::ios::binary);
    for (int i = 1; i <= count; ++i)
        out << "line " << i << tail << "\n";
    return dir;
}

TEST_F(TerminalDisplay, ShowsTheScreenCentredAsTheHeadlessDisplayHasIt)
{
    struct adapter_case {
        const char* adapter;
        colour_class ink; // of the usage screen's letters
    };
    const adapter_case cases[] = {{"ega", colour_class::alert}, {"cga", colour_class::alert},
                                  {"mda", colour_class::bright}, {"hercules", colour_class::bright}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adapter);
        terminal_run run(90, 30, talvo(), {{"BIGPRINT_ADAPTER", c.adapter}});
        terminal_capture t;
        ASSERT_TRUE(run.shows(2, 5, usage_rows, t, c.adapter)) << t.text();
        const run_result headless = run_program("talvo", {}, "Esc", {{"BIGPRINT_ADAPTER", c.adapter}});
        ASSERT_GE(headless.dumps.size(), 1u);
        const auto expected = read_large_text(headless.dumps[0]);
        const auto shown = read_large_text(t.screen(2, 5, 80, 25, c.adapter));
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t r = 0; r < shown.size(); ++r) {
            EXPECT_EQ(shown[r].text, expected[r].text);
            EXPECT_EQ(shown[r].classes, expected[r].classes) << shown[r].text;
            EXPECT_EQ(shown[r].ink(), c.ink) << shown[r].text;
        }
        // The border round the emulated screen stays blank.
        for (int r = 0; r < t.rows; ++r) {
            for (int col = 0; col < t.columns; ++col) {
                if (r >= 2 && r < 27 && col >= 5 && col < 85)
                    continue;
                EXPECT_EQ(t.at(r, col).character, U' ') << r << "," << col;
            }
        }
        // The terminal's cursor stands on the emulated cursor (row 0, column 0).
        EXPECT_TRUE(run.session->wait_until(
            [](const terminal_capture& now) { return now.cursor_row == 2 && now.cursor_column == 5; }, t))
            << t.cursor_row << "," << t.cursor_column;
    }
}

TEST_F(TerminalDisplay, AFilesPagesReadAsOnThePcAndPgDnTurnsThem)
{
    const std::string dir = dir_with_lines("bigprint-pages", 30);
    // The viewer reads a leading '/' as an option: the file is named from its directory.
    const std::string cd = "cd " + shell_quote(dir) + " && ";
    const run_result headless =
        run_program("/bin/sh", {"-c", cd + talvo() + " -V0 text.txt"}, "PgDn Esc");
    ASSERT_EQ(headless.status, 0) << headless.error_output;
    ASSERT_GE(headless.dumps.size(), 2u);
    const std::vector<std::string> first = read_large_lines(headless.dumps[0]);
    const std::vector<std::string> second = read_large_lines(headless.dumps[1]);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], "1:1"); // the status row: line and column of the top-left character
    EXPECT_EQ(first[1], "line 1");
    EXPECT_NE(second, first);

    terminal_run run(80, 25, cd + talvo() + " -V0 text.txt");
    terminal_capture t;
    ASSERT_TRUE(run.shows(0, 0, first, t)) << t.text();
    const auto shown = read_large_text(t.screen(0, 0, 80, 25));
    const auto expected = read_large_text(headless.dumps[0]);
    for (size_t r = 0; r < shown.size(); ++r)
        EXPECT_EQ(shown[r].classes, expected[r].classes) << shown[r].text;
    run.session->send_keys({"NPage"});
    ASSERT_TRUE(run.shows(0, 0, second, t)) << t.text();
    run.session->send_keys({"Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_NE(t.text().find("status=0"), std::string::npos) << t.text();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, KeysTypedAheadBeyondTheKeyboardBufferAreDropped)
{
    const std::string dir = dir_with_lines("bigprint-typeahead", 300);
    terminal_run run(80, 25, "cd " + shell_quote(dir) + " && " + talvo() + " -V0 text.txt");
    terminal_capture t;
    const auto top_line = [](const terminal_capture& now) {
        const std::vector<std::string> rows = read_large_lines(now.screen(0, 0, 80, 25));
        return rows.empty() ? std::string() : rows[0];
    };
    ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return top_line(now) == "1:1"; }, t))
        << t.text();
    // 200 keys at once: the BIOS keeps 15 of them, so the view moves 15
    // lines down and Esc right after them ends the program at once.
    std::vector<std::string> keys(200, "Down");
    run.session->send_keys(keys);
    ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return top_line(now) == "16:1"; }, t))
        << t.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(top_line(run.session->capture()), "16:1");
    run.session->send_keys({"Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_NE(t.text().find("status=0"), std::string::npos) << t.text();
}

TEST_F(TerminalDisplay, EscLeavesTheClosingScreenWithThePromptBelowAndTheTerminalAsBefore)
{
    terminal_run run(80, 28, talvo());
    terminal_capture t;
    ASSERT_TRUE(run.shows(1, 0, usage_rows, t)) << t.text();
    run.session->send_keys({"Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    // The letters stay whole; the reason the run failed (no file named) and
    // then the shell write on from the line below the cursor's text row 23,
    // below them.
    std::vector<std::string> rows = read_large_lines(t.screen(1, 0, 80, 24));
    EXPECT_EQ(rows, closing_rows) << t.text();
    EXPECT_EQ(t.line(1 + 24), "talvo: no file named") << t.text();
    EXPECT_EQ(t.line(1 + 25).substr(0, 8), "status=1") << t.text();
    EXPECT_EQ(t.line(1 + 26), "PROMPT$") << t.text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
    EXPECT_FALSE(run.settings_before().empty());
    EXPECT_EQ(run.session->tmux({"display-message", "-p", "#{cursor_flag} #{alternate_on} #{mouse_any_flag}"}), "1 0 0\n");
}

// Long work a program does without waiting for anything, made long by a
// slow disk (support/slow_disk.cpp) or a pipe that never fills.
enum class long_work { none, load, scan, pipe };

struct slow_work {
    std::string dir = make_temp_dir("bigprint-work");
    std::string slow = dir + "/slow"; // what the slow disk holds
    unsigned lines = 0;               // of the file loaded

    // The command that starts the work.
    std::string command(long_work work)
    {
        const std::string disk = "LD_PRELOAD=" + shell_quote(SLOW_DISK_LIBRARY) +
                                 " ASAN_OPTIONS=verify_asan_link_order=0 ";
        std::filesystem::create_directory(slow);
        switch (work) {
        case long_work::none:
            return talvo();
        case long_work::load: {
            // 2.5 MB: 20 reads of the host's blocks, 12 s on this disk.
            std::ofstream out(slow + "/text.txt", std::ios::binary);
            for (lines = 0; out.tellp() < 2500000; ++lines)
                out << "line " << lines + 1 << " of a long letter\r\n";
            out.close();
            return "cd " + shell_quote(slow) + " && " + disk + "SLOW_DISK_READ_US=600000 " + talvo() + " -V0 text.txt";
        }
        case long_work::scan:
            // 600 entries, 12 s on this disk.
            for (int i = 0; i < 600; ++i)
                std::ofstream(slow + "/entry" + std::to_string(i) + ".txt");
            return "cd " + shell_quote(slow) + " && " + disk + "SLOW_DISK_ENTRY_US=20000 " +
                   shell_quote(program_path("mexa"));
        case long_work::pipe: {
            // Standard input a pipe whose writer (the viewer itself) never writes.
            const std::string fifo = dir + "/fifo";
            EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            return talvo() + " -V0 - 0<>" + shell_quote(fifo);
        }
        }
        return {};
    }
};

TEST_F(TerminalDisplay, InterruptsSignalsAndCrashesPutTheTerminalBack)
{
    struct ending {
        const char* name;
        int sig;              // sent to the program; 0: Ctrl-C typed
        const char* status;   // as the shell reports it; empty: any failure
        long_work work;       // what the program does meanwhile; none: it waits for a key
    };
    const ending endings[] = {
        {"Ctrl-C", 0, "status=130", long_work::none},
        {"SIGTERM", SIGTERM, "status=143", long_work::none},
        {"SIGHUP", SIGHUP, "status=129", long_work::none},
        {"SIGQUIT", SIGQUIT, "status=131", long_work::none},
        {"crash (SIGSEGV)", SIGSEGV, "", long_work::none},
        {"Ctrl-C while loading a file", 0, "status=130", long_work::load},
        {"SIGTERM while loading a file", SIGTERM, "status=143", long_work::load},
        {"Ctrl-C while reading a directory", 0, "status=130", long_work::scan},
        {"SIGTERM while reading a directory", SIGTERM, "status=143", long_work::scan},
        {"Ctrl-C while reading a pipe", 0, "status=130", long_work::pipe},
        {"SIGTERM while reading a pipe", SIGTERM, "status=143", long_work::pipe},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        slow_work work;
        terminal_run run(80, 25, work.command(e.work));
        terminal_capture t;
        switch (e.work) {
        case long_work::none:
            ASSERT_TRUE(run.shows(0, 0, usage_rows, t)) << t.text();
            break;
        case long_work::load: {
            // The progress screen is shown while the file loads: a count of
            // lines short of the file's.
            const auto progress = [&](const terminal_capture& now) {
                const std::vector<std::string> rows = read_large_lines(now.screen(0, 0, 80, 25));
                if (rows.size() < 4 || rows[0] != "reading..." || rows[2] != "records..." || rows[3].empty() ||
                    rows[3].find_first_not_of("0123456789") != std::string::npos)
                    return false;
                const unsigned long count = std::stoul(rows[3]);
                return count > 0 && count < work.lines;
            };
            ASSERT_TRUE(run.session->wait_until(progress, t)) << t.text();
            break;
        }
        case long_work::scan:
        case long_work::pipe:
            ASSERT_TRUE(run.session->wait_until([&](const terminal_capture&) { return run.session->program_pid() > 0; }, t));
            std::this_thread::sleep_for(std::chrono::milliseconds(500)); // well into the work
            break;
        }
        const auto sent = std::chrono::steady_clock::now();
        if (e.sig == 0) {
            run.session->send_keys({"C-c"});
        } else {
            const int pid = run.session->program_pid();
            ASSERT_GT(pid, 0);
            kill(pid, e.sig);
        }
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
        // At once, not when the work is done (12 s, or never).
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
        const std::string text = t.text();
        if (e.status[0] != '\0')
            EXPECT_NE(text.find(e.status), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("status=0"), std::string::npos) << text;
        EXPECT_EQ(run.settings_after(), run.settings_before());
        // Cursor shown, mouse reports off, colours back to the terminal's
        // own for what follows.
        EXPECT_EQ(run.session->tmux({"display-message", "-p", "#{cursor_flag} #{mouse_any_flag}"}), "1 0\n");
        for (int r = 0; r < t.rows; ++r) {
            const size_t at = t.line(r).find("PROMPT$");
            if (at != std::string::npos) {
                EXPECT_EQ(t.at(r, static_cast<int>(at)).foreground, -1);
                EXPECT_EQ(t.at(r, static_cast<int>(at)).background, -1);
            }
        }
    }
}

TEST_F(TerminalDisplay, ATerminalTypeItCannotUseIsNamedInOneLine)
{
    struct type_case {
        const char* term;
        const char* says;
    };
    const type_case cases[] = {
        {"bigprint-no-such-terminal", "TERM=bigprint-no-such-terminal is unknown"},
        {"", "TERM is not set, so the terminal type is unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        terminal_run run(100, 25, std::string("TERM=") + c.term + " BIGPRINT_DISPLAY=terminal " + talvo());
        terminal_capture t;
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
        EXPECT_NE(t.text().find(c.says), std::string::npos) << t.text();
        EXPECT_NE(t.text().find("status=2"), std::string::npos) << t.text();
    }
}

TEST_F(TerminalDisplay, CtrlZSuspendsWithTheShellsSettingsAndResumingRedraws)
{
    // A shell with job control: Ctrl-Z stops the program and the shell goes
    // on; it brings the program back with fg when told to through a fifo.
    const std::string dir = make_temp_dir("bigprint-suspend");
    const std::string fifo = dir + "/go";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string command = "set -m; stty -g > " + dir + "/before; " + talvo() + "; echo stopped=$?; stty -g > " +
                                dir + "/during; read go < " + fifo + "; fg; echo status=$?; stty -g > " + dir +
                                "/after; printf 'PROMPT$ '; exec sleep 600";
    tmux_session session(80, 25, command);
    terminal_capture t;
    auto shows_usage = [](const terminal_capture& now) {
        return read_large_lines(now.screen(0, 0, 80, 25)) == usage_rows;
    };
    ASSERT_TRUE(session.wait_until(shows_usage, t)) << t.text();
    session.send_keys({"C-z"});
    ASSERT_TRUE(session.wait_until([](const terminal_capture& now) { return now.text().find("stopped=") != std::string::npos; }, t))
        << t.text();
    EXPECT_EQ(slurp(dir + "/during"), slurp(dir + "/before"));
    // Something else writes to the terminal meanwhile; resuming draws it all again.
    const std::string tty = session.tmux({"display-message", "-p", "#{pane_tty}"});
    {
        std::ofstream scribble(tty.substr(0, tty.find('\n')));
        scribble << "scribbled over\n";
    }
    {
        std::ofstream go(fifo);
        go << "go\n";
    }
    ASSERT_TRUE(session.wait_until(
        [&](const terminal_capture& now) { return shows_usage(now) && now.text().find("scribbled") == std::string::npos; }, t))
        << t.text();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_until([](const terminal_capture& now) { return now.text().find("PROMPT$") != std::string::npos; }, t))
        << t.text();
    EXPECT_NE(t.text().find("status=1"), std::string::npos) << t.text(); // the usage screen: no file named
    EXPECT_EQ(slurp(dir + "/after"), slurp(dir + "/before"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, GraphicsLevelsShowAsPicturesOfSymbolsInTheMonitorsShape)
{
    const std::string dir = dir_with_lines("bigprint-picture", 30, " of the file");
    const std::string cd = "cd " + shell_quote(dir) + " && ";
    for (const char* adapter : {"ega", "cga", "hercules"}) {
        SCOPED_TRACE(adapter);
        // 100x40: the largest 4:3 picture of cells twice as tall as wide is 99x37.
        terminal_run run(100, 40, cd + talvo() + " -V3 text.txt", {{"BIGPRINT_ADAPTER", adapter}});
        terminal_capture t;
        ASSERT_TRUE(wait_for_whole_picture(*run.session, 37, 99, 100, t)) << t.text();
        EXPECT_EQ(t.text().find("graphics screen"), std::string::npos) << t.text();
        const picture_area a = find_picture(t);
        EXPECT_EQ(a.rows, 37) << t.text();
        EXPECT_EQ(a.columns, 99) << t.text();
        EXPECT_EQ(a.top, 1);
        EXPECT_EQ(a.left, 0);
        run.session->send_keys({"Escape"});
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
        EXPECT_NE(t.text().find("status=0"), std::string::npos) << t.text();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, PicturesUseSymbolsCommonFontsHaveAndTheScreensOwnColours)
{
    const std::string dir = dir_with_lines("bigprint-symbols", 30, " of the file");
    const std::string cd = "cd " + shell_quote(dir) + " && ";
    auto sextants_in = [](const terminal_capture& t) {
        return std::count_if(t.cells.begin(), t.cells.end(), [](const captured_cell& c) {
            return c.character >= U'\U0001FB00' && c.character <= U'\U0001FB3B';
        });
    };
    for (const char* symbols : {"", "sextants"}) {
        SCOPED_TRACE(symbols);
        // The EGA's level 3: 640x200 pixels, the status row's thin letters
        // in light blue, the text in light grey.
        terminal_run run(100, 40, cd + talvo() + " -V3 text.txt", {{"BIGPRINT_SYMBOLS", symbols}});
        terminal_capture t;
        ASSERT_TRUE(wait_for_whole_picture(*run.session, 37, 99, 100, t)) << t.text();
        if (symbols[0] == '\0') {
            // The terminal is not known to draw sextants: half blocks and quadrants only.
            EXPECT_EQ(sextants_in(t), 0) << t.text();
        } else {
            EXPECT_GT(sextants_in(t), 0) << t.text();
        }
        // Every cell in the screen's own colours, never a dim mixture:
        // the status row as light blue on black (4.1:1, as on the text
        // screen), the text as light grey.
        const picture_area a = find_picture(t);
        std::map<int, size_t> shown;
        for (int r = a.top; r < a.top + a.rows; ++r) {
            for (int c = a.left; c < a.left + a.columns; ++c) {
                const captured_cell& cell = t.at(r, c);
                if (cell.character != U'\u2588')
                    ++shown[cell.background];
                if (cell.character != U' ')
                    ++shown[cell.foreground];
            }
        }
        for (const auto& [colour, cells] : shown)
            EXPECT_TRUE(colour == 0 || colour == 7 || colour == 9) << "colour " << colour << " in " << cells << " cells";
        EXPECT_GT(shown[9], 10u);
        EXPECT_GT(shown[7], 100u);
        run.session->send_keys({"Escape"});
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, ASmallTerminalShowsTheScreenAsAPictureAndAResizeRedraws)
{
    terminal_run run(60, 20, talvo());
    terminal_capture t;
    ASSERT_TRUE(wait_for_whole_picture(*run.session, 20, 53, 50, t)) << t.text();
    EXPECT_EQ(t.text().find("at least"), std::string::npos) << t.text();
    // The whole 4:3 screen, 53x20 cells, centred.
    const picture_area a = find_picture(t);
    EXPECT_EQ(a.rows, 20) << t.text();
    EXPECT_EQ(a.columns, 53) << t.text();
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.left, 3);
    run.session->resize(90, 30);
    ASSERT_TRUE(run.shows(2, 5, usage_rows, t)) << t.text();
    run.session->resize(100, 41);
    ASSERT_TRUE(run.shows(8, 10, usage_rows, t)) << t.text();
    EXPECT_EQ(t.line(2), ""); // where the smaller terminal had its letters
    run.session->send_keys({"Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
}

// A screen enlarged by a whole factor read back at its own size: each block
// of factor x factor cells becomes one cell, its upper and lower halves
// taken from the colours seen in the block's top and bottom rows.
terminal_capture shrink(const terminal_capture& t, int top, int left, int factor, uint16_t columns, uint16_t rows)
{
    auto seen = [](const captured_cell& c, bool upper) {
        if (c.character == U' ')
            return c.background;
        if (c.character == U'\u2580')
            return upper ? c.foreground : c.background;
        if (c.character == U'\u2584')
            return upper ? c.background : c.foreground;
        return c.foreground;
    };
    terminal_capture out;
    out.columns = columns;
    out.rows = rows;
    out.cells.resize(size_t{columns} * rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const captured_cell& first = t.at(top + r * factor, left + c * factor);
            captured_cell& cell = out.cells[size_t(r) * columns + size_t(c)];
            const bool block = first.character == U' ' || (first.character >= U'\u2580' && first.character <= U'\u259F');
            if (!block) {
                cell = first;
                continue;
            }
            const int upper = seen(first, true);
            const int lower = seen(t.at(top + r * factor + factor - 1, left + c * factor), false);
            // The ground is black on these screens.
            cell.background = 0;
            if (upper == 0 && lower == 0) {
                cell = first; // a blank keeps its letters' colour
            } else if (upper == lower) {
                cell.character = U'\u2588';
                cell.foreground = upper;
            } else {
                cell.character = upper != 0 ? (lower != 0 ? U'\u2588' : U'\u2580') : U'\u2584';
                cell.foreground = upper != 0 ? upper : lower;
            }
        }
    }
    return out;
}

TEST_F(TerminalDisplay, ALargeTerminalShowsTheScreenEnlargedByAWholeFactor)
{
    struct size_case {
        uint16_t columns, rows;
        int factor, top, left;
    };
    const size_case cases[] = {{160, 50, 2, 0, 0}, {170, 52, 2, 1, 5}, {250, 80, 3, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        terminal_run run(c.columns, c.rows, talvo());
        terminal_capture t;
        ASSERT_TRUE(run.session->wait_until(
            [&](const terminal_capture& now) {
                return now.rows == c.rows &&
                       read_large_lines(shrink(now, c.top, c.left, c.factor, 80, 25).screen(0, 0, 80, 25)) ==
                           usage_rows;
            },
            t))
            << t.text();
        for (const auto& row : read_large_text(shrink(t, c.top, c.left, c.factor, 80, 25).screen(0, 0, 80, 25)))
            EXPECT_EQ(row.ink(), colour_class::alert) << row.text;
        // The cursor on the bottom row of the emulated cursor's block.
        EXPECT_TRUE(run.session->wait_until(
            [&](const terminal_capture& now) {
                return now.cursor_row == c.top + c.factor - 1 && now.cursor_column == c.left;
            },
            t))
            << t.cursor_row << "," << t.cursor_column;
        run.session->send_keys({"Escape"});
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    }
}

TEST_F(TerminalDisplay, HighContrastChangesColoursAndNothingElse)
{
    terminal_capture pc, high;
    for (const char* scheme : {"pc", "high-contrast"}) {
        terminal_run run(80, 25, talvo(), {{"BIGPRINT_COLOURS", scheme}});
        terminal_capture t;
        ASSERT_TRUE(run.shows(0, 0, usage_rows, t)) << scheme << "\n" << t.text();
        (std::string(scheme) == "pc" ? pc : high) = t;
    }
    ASSERT_EQ(pc.cells.size(), high.cells.size());
    size_t ink_cells = 0;
    for (size_t i = 0; i < pc.cells.size(); ++i) {
        EXPECT_EQ(pc.cells[i].character, high.cells[i].character) << i;
        EXPECT_EQ(pc.cells[i].underline, high.cells[i].underline) << i;
        if (pc.cells[i].character == U' ')
            continue;
        ++ink_cells;
        EXPECT_EQ(pc.cells[i].foreground, 12) << i;  // light red on black: the PC's alert colour
        EXPECT_NE(high.cells[i].foreground, 12) << i;
        const double ratio = contrast_ratio(rgbi_colour(static_cast<uint8_t>(high.cells[i].foreground)),
                                            rgbi_colour(static_cast<uint8_t>(std::max(0, high.cells[i].background))));
        EXPECT_GE(ratio, 7.0) << i;
    }
    EXPECT_GT(ink_cells, 100u);
}

TEST_F(TerminalDisplay, InverseKeepsABrightWhiteGroundWhereTheTerminalSaysEightColours)
{
    // TERM=xterm, as xterm sets it, says eight colours; xterm shows sixteen,
    // bold letters bright.
    const std::string dir = make_temp_dir("bigprint-inverse");
    {
        std::ofstream out(dir + "/text.txt", std::ios::binary);
        out << "some text\n";
    }
    terminal_run run(80, 25, "cd " + shell_quote(dir) + " && TERM=xterm " + talvo() + " -V0 text.txt",
                     {{"BIGPRINT_COLOURS", "inverse"}});
    terminal_capture t;
    ASSERT_TRUE(run.session->wait_until(
        [](const terminal_capture& now) {
            const std::vector<std::string> rows = read_large_lines(now.screen(0, 0, 80, 25));
            return rows.size() >= 2 && rows[0] == "1:1" && rows[1] == "some text";
        },
        t))
        << t.text();
    run.session->send_keys({"F1"});
    const std::vector<std::string> help = {"ESC - QUIT", "F2  - ZOOM", "\x19 PGDN END", "\x1b F3   F5",
                                           "\x1a F4   F6", "\x18 PGUP HOM"};
    ASSERT_TRUE(run.shows(0, 0, help, t)) << t.text();
    size_t ink = 0;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            const captured_cell& cell = t.at(r, c);
            EXPECT_EQ(cell.background, 15) << r << "," << c; // the letters' ground and the cells around them
            if (cell.character == U' ')
                continue;
            ++ink;
            EXPECT_GE(contrast_ratio(rgbi_colour(static_cast<uint8_t>(std::max(0, cell.foreground))), rgbi_colour(15)), 7.0)
                << r << "," << c << " colour " << cell.foreground;
        }
    }
    EXPECT_GT(ink, 100u);
    run.session->send_keys({"Escape", "Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_EQ(run.settings_after(), run.settings_before());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, EachNotchOfTheMouseWheelMovesTheTextThreeLines)
{
    const std::string dir = dir_with_lines("bigprint-wheel", 20);
    // As the terminal reports the wheel (buttons 64 and 65 at column 1,
    // row 1): the original encoding where the terminal's description asks
    // for it (tmux), the SGR one where it asks for that (xterm).
    struct wheel_case {
        const char* term;
        const char* down;
        const char* up;
    };
    const wheel_case cases[] = {
        {"", "\033[Ma!!", "\033[M`!!"},
        {"TERM=xterm ", "\033[<65;1;1M", "\033[<64;1;1M"},
    };
    auto status_row = [](const terminal_capture& t) {
        const std::vector<std::string> rows = read_large_lines(t.screen(0, 0, 80, 25));
        return rows.empty() ? std::string() : rows[0];
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        terminal_run run(80, 25, "cd " + shell_quote(dir) + " && " + c.term + talvo() + " -V0 text.txt");
        terminal_capture t;
        ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return status_row(now) == "1:1"; }, t))
            << t.text();
        // The terminal reports button presses only, never the mouse's motion.
        EXPECT_EQ(run.session->tmux({"display-message", "-p", "#{mouse_standard_flag} #{mouse_button_flag} #{mouse_all_flag}"}),
                  "1 0 0\n");
        run.session->send_keys({"-l", c.down});
        ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return status_row(now) == "4:1"; }, t))
            << t.text();
        run.session->send_keys({"-l", c.down});
        ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return status_row(now) == "7:1"; }, t))
            << t.text();
        run.session->send_keys({"-l", c.up});
        ASSERT_TRUE(run.session->wait_until([&](const terminal_capture& now) { return status_row(now) == "4:1"; }, t))
            << t.text();
        run.session->send_keys({"Escape"});
        ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
        EXPECT_NE(t.text().find("status=0"), std::string::npos) << t.text();
        EXPECT_EQ(run.session->tmux({"display-message", "-p", "#{mouse_any_flag}"}), "0\n");
        EXPECT_EQ(run.settings_after(), run.settings_before());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, InTheListerANotchDownTurnsOneScreenfulAndANotchUpNothing)
{
    // The lister turns a screenful for any key and never goes back.
    const std::string dir = make_temp_dir("bigprint-wheel-lister");
    for (int i = 0; i < 30; ++i)
        std::ofstream(dir + "/F" + std::to_string(100 + i) + ".TXT").close();
    const run_result headless = run_program("mexa", {"+n"}, "Down Down Esc", {}, dir);
    ASSERT_GE(headless.dumps.size(), 3u) << headless.error_output;
    const std::vector<std::string> first = read_large_lines(headless.dumps[0]);
    const std::vector<std::string> second = read_large_lines(headless.dumps[1]);
    ASSERT_NE(first, second);
    terminal_run run(80, 25, "cd " + shell_quote(dir) + " && " + shell_quote(program_path("mexa")) + " +n");
    terminal_capture t;
    ASSERT_TRUE(run.shows(0, 0, first, t)) << t.text();
    run.session->send_keys({"-l", "\033[M`!!"}); // up: nothing
    run.session->send_keys({"-l", "\033[Ma!!"}); // down: the next screenful, one only
    ASSERT_TRUE(run.shows(0, 0, second, t)) << t.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(read_large_lines(run.session->capture().screen(0, 0, 80, 25)), second);
    run.session->send_keys({"Escape"});
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_EQ(run.session->tmux({"display-message", "-p", "#{mouse_any_flag}"}), "0\n");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(TerminalDisplay, KeysReachTheProgramAsTheBiosGivesThem)
{
    struct key_case {
        const char* tmux_key;
        uint16_t word;
    };
    const key_case keys[] = {
        {"Escape", KEY_ESC}, {"Tab", KEY_TAB},       {"BTab", KEY_SHIFT_TAB}, {"Enter", KEY_ENTER},
        {"Space", KEY_SPACE}, {"BSpace", KEY_BACKSPACE}, {"a", 0x1E61},      {"Z", 0x2C5A},
        {"7", 0x0837},        {"F1", KEY_F1},         {"F2", 0x3C00},        {"F10", 0x4400},
        {"Up", KEY_UP},       {"Down", KEY_DOWN},     {"Left", KEY_LEFT},    {"Right", KEY_RIGHT},
        {"Home", KEY_HOME},   {"End", KEY_END},       {"PPage", KEY_PGUP},   {"NPage", KEY_PGDN},
        {"M-x", 0x2D00},      {"M-a", 0x1E00},        {"C-s", key_of_ctrl_letter('s')},
        {"IC", KEY_INSERT},   {"DC", KEY_DELETE},     {"\u00E9", key_of_typed_character(U'\u00E9')},
        {"Escape", KEY_ESC},  {"q", 0x1071},
    };
    const std::string dir = make_temp_dir("bigprint-keys");
    const std::string out = dir + "/keys";
    terminal_run run(80, 25, shell_quote(program_path("terminal_key_probe")), {{"KEY_PROBE_OUT", out}});
    terminal_capture t;
    // The probe draws nothing; wait until it holds the terminal.
    ASSERT_TRUE(run.session->wait_until([&](const terminal_capture&) { return run.session->program_pid() > 0; }, t));
    std::string expected;
    size_t typed = 0;
    for (const auto& k : keys) {
        run.session->send_keys({k.tmux_key});
        ++typed;
        char word[8];
        std::snprintf(word, sizeof word, "%04X\n", k.word);
        expected += word;
        // One key at a time, as a person types them.
        run.session->wait_until(
            [&](const terminal_capture&) {
                const std::string got = slurp(out);
                return static_cast<size_t>(std::count(got.begin(), got.end(), '\n')) >= typed;
            },
            t, std::chrono::seconds(5));
    }
    EXPECT_EQ(slurp(out), expected);
    ASSERT_TRUE(run.prints("PROMPT$", t)) << t.text();
    EXPECT_NE(t.text().find("status=0"), std::string::npos);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
