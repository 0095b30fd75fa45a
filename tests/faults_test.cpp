// Faults a program meets from outside while it runs (its terminal gone, its
// files changed under it, a full disk, its standard error closed): each
// ends it cleanly and soon, or is survived, never a spin, a hang or a crash.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "process_watch.h"
#include "run_program.h"
#include "terminal_session.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string text_file(unsigned lines)
{
    const std::string path = make_temp_dir("bigprint-faults") + "/text.txt";
    std::ofstream out(path, std::ios::binary);
    for (unsigned i = 1; i <= lines; ++i)
        out << "line " << i << " of the text\r\n";
    return path;
}

// The terminal as the program found it: lines read whole and echoed.
bool terminal_restored(const watched_process& p)
{
    termios t{};
    return p.terminal >= 0 && tcgetattr(p.terminal, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

TEST(TerminalGone, AHangUpEndsTheProgramAsSighupDoesEvenWhenTheSignalIsHeldBack)
{
    const std::string file = text_file(200);
    struct hang_up_case {
        const char* name;
        std::vector<int> blocked;     // signals the parent left blocked
        std::vector<std::string> args;
        const char* program = "talvo";
    };
    const hang_up_case cases[] = {
        {"waiting for a key", {}, {"-V0", "text.txt"}},
        {"waiting for a key, SIGHUP blocked", {SIGHUP}, {"-V0", "text.txt"}},
        {"paging automatically, SIGHUP blocked", {SIGHUP}, {"-V0", "-A300", "text.txt"}},
        {"the lister waiting for a key, SIGHUP blocked", {SIGHUP}, {"/V0"}, "mexa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watched_process p;
        start_options options;
        options.env = {{"BIGPRINT_DISPLAY", "terminal"}};
        options.blocked_signals = c.blocked;
        options.cwd = file.substr(0, file.rfind('/'));
        start_on_terminal(p, c.program, c.args, options);
        ASSERT_TRUE(p.settle());
        if (c.args.size() == 3) {
            ASSERT_EQ(::write(p.terminal, "\x1b[18~", 5), 5); // F7: automatic page turns
        }
        p.settle(200ms, 1s);
        p.hang_up();
        int status = 0;
        const bool ended = p.ended_within(1s, status);
        EXPECT_TRUE(ended) << "still running after a second; processor time " << p.cpu_ms() << " ms";
        if (ended) {
            EXPECT_EQ(status, 128 + SIGHUP);
        }
    }
}

// Gone: no process, or one that has ended and waits to be collected.
bool process_ended(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return true;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

TEST(TerminalGone, TheTerminalServerKilledEndsTheProgramWhetherItWaitsOrPages)
{
    if (!tmux_available())
        GTEST_SKIP() << "tmux is not installed";
    // The program outlives its terminal server by a moment: as its nearest
    // ancestor the test collects it and sees how it ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string file = text_file(200);
    struct server_case {
        const char* name;
        std::string delay; // the automatic page-down's, F7 pressed; empty: waiting for a key
    };
    for (const server_case& c : {server_case{"waiting for a key", ""}, server_case{"paging automatically", "-A500"}}) {
        SCOPED_TRACE(c.name);
        tmux_session session(100, 30, "exec " + shell_quote(program_path("talvo")) + " -V0 " + c.delay + " " +
                                          shell_quote(file));
        terminal_capture t;
        ASSERT_TRUE(session.wait_until(
            [](const terminal_capture& shown) { return shown.text().find("█") != std::string::npos; }, t));
        const int pid = session.pane_pid(); // the shell gave its process to the program
        ASSERT_GT(pid, 0);
        if (!c.delay.empty())
            session.send_keys({"F7"});
        std::this_thread::sleep_for(300ms);
        session.tmux({"kill-server"});
        // Left without its parent, the program is the test's to collect.
        int status = -1;
        const auto end = std::chrono::steady_clock::now() + 1s;
        while (status < 0 && std::chrono::steady_clock::now() < end) {
            int s = 0;
            if (waitpid(pid, &s, WNOHANG) == pid)
                status = WIFSIGNALED(s) ? 128 + WTERMSIG(s) : WEXITSTATUS(s);
            else
                std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(status, 128 + SIGHUP) << "processor time " << process_cpu_ms(pid) << " ms";
        if (status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

// A full disk under the headless display's dumps: the lost screen is named
// on standard error and the run fails, whichever dump it was.
TEST(FullDisk, ADumpThatCannotBeWrittenEndsTheRunWithItsReason)
{
    const std::string file = text_file(40);
    struct full_disk_case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const char* full; // the dump that lands on the full disk
    };
    const full_disk_case cases[] = {
        {"the first screen", "talvo", {"-V0", file}, "0001.txt"},
        {"the screen at exit", "talvo", {"-V0", file}, "0002.txt"},
        {"a graphics screen's picture", "talvo", {"-V4", file}, "0001.png"},
        {"the lister's screen", "mexa", {}, "0001.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dumps = make_temp_dir("bigprint-full");
        const std::string target = dumps + "/" + c.full;
        ASSERT_EQ(::symlink("/dev/full", target.c_str()), 0);
        const run_result r = run_program(c.program, c.args, "Esc", {{"BIGPRINT_DUMP", dumps}});
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.error_output,
                  "headless display: cannot write the screen to " + target + ": No space left on device\n");
    }
}

// Standard error closed (2>&-): the run ends as it would with it open, and
// the line meant for it goes nowhere else (not into the terminal the
// program opened in its place).
TEST(StandardErrorClosed, TheRunEndsAsWithItOpenAndItsLineGoesNowhereElse)
{
    const std::string file = text_file(40);
    const std::string dir = file.substr(0, file.rfind('/'));
    struct closed_case {
        const char* name;
        const char* display;
        std::vector<std::string> args;
        int status;
    };
    const closed_case cases[] = {
        {"headless, a file that is not there", "headless", {"nothere.txt"}, 1},
        {"headless, a normal run", "headless", {"text.txt"}, 0},
        {"terminal, a file that is not there", "terminal", {"nothere.txt"}, 1},
        {"terminal, a normal run", "terminal", {"text.txt"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watched_process p;
        start_options options;
        options.env = {{"BIGPRINT_DISPLAY", c.display}, {"BIGPRINT_KEYS", "Esc"}};
        options.cwd = dir;
        options.closed_streams = {2};
        const bool terminal = std::string(c.display) == "terminal";
        if (terminal) {
            start_on_terminal(p, "talvo", c.args, options);
            ASSERT_TRUE(p.settle());
            ASSERT_EQ(::write(p.terminal, "\x1b", 1), 1);
        } else {
            start_detached(p, "talvo", c.args, options);
        }
        int status = -1;
        ASSERT_TRUE(p.ended_within(1s, status));
        EXPECT_EQ(status, c.status);
        if (terminal) {
            p.settle(100ms, 1s); // what it wrote before it ended
            EXPECT_EQ(p.output.find("No such file"), std::string::npos) << p.output;
            EXPECT_TRUE(terminal_restored(p));
        }
    }
}

// Stops the program while it reads file, part of the file read; false when
// it never was seen so (the load went by between two looks).
bool stopped_while_reading(pid_t pid, const std::string& file)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        if (process_ended(pid))
            return false;
        DIR* dir = opendir(fds.c_str());
        while (dirent* e = dir != nullptr ? readdir(dir) : nullptr) {
            std::error_code ec;
            if (fs::read_symlink(fds + "/" + e->d_name, ec) != file)
                continue;
            kill(pid, SIGSTOP);
            std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + e->d_name);
            std::string key;
            long long position = -1;
            info >> key >> position; // pos: N
            closedir(dir);
            if (position > 0 && position < static_cast<long long>(fs::file_size(file, ec)))
                return true;
            kill(pid, SIGCONT);
            return false;
        }
        if (dir != nullptr)
            closedir(dir);
        std::this_thread::sleep_for(500us);
    }
    return false;
}

// The file changes while the viewer loads it: it shows what it read and
// ends normally.
TEST(FileChangedWhileLoading, TheViewerShowsWhatItReadAndEndsNormally)
{
    const std::string dir = make_temp_dir("bigprint-changing");
    const std::string file = dir + "/big.txt";
    // UTF-8, so that a cut may fall inside a character.
    const std::string line = "Grüße aus Köln: 25 °C, Straße frei — über Brücken fährt man langsam";
    struct change_case {
        const char* name;
        std::function<void()> change;
    };
    const change_case cases[] = {
        {"shrinks to half, inside a line", [&] { fs::resize_file(file, fs::file_size(file) / 2 + 5); }},
        {"shrinks to nothing", [&] { fs::resize_file(file, 0); }},
        {"grows", [&] {
             std::ofstream out(file, std::ios::binary | std::ios::app);
             for (int i = 0; i < 20000; ++i)
                 out << "a line added while it loads\r\n";
         }},
        {"is removed", [&] { fs::remove(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (int i = 0; i < (32 << 20) / 72; ++i)
                out << line << "\r\n";
        }
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            watched_process p;
            start_options options;
            options.env = {{"BIGPRINT_DISPLAY", "headless"}, {"BIGPRINT_KEYS", "Esc"}};
            start_detached(p, "talvo", {file}, options);
            caught = stopped_while_reading(p.pid, file);
            if (caught)
                c.change();
            kill(p.pid, SIGCONT);
            int status = -1;
            ASSERT_TRUE(p.ended_within(5s, status)) << "processor time " << p.cpu_ms() << " ms";
            EXPECT_EQ(status, 0) << p.errors();
            EXPECT_EQ(p.errors(), "");
        }
        EXPECT_TRUE(caught) << "the load was never seen half done";
    }
}

// The directory changes while the lister reads it (on a slow disk, where
// reading it takes a while) or while it shows it, between screenfuls: the
// entries still there are shown, the pages turn, and it ends as usual.
TEST(DirectoryChangedWhileListed, TheListerPagesThroughWhatItFoundAndEnds)
{
    struct change_case {
        const char* name;
        std::function<void(const std::string&)> change;
    };
    const change_case changes[] = {
        {"entries removed", [](const std::string& dir) {
             for (int i = 0; i < 60; i += 2)
                 fs::remove(dir + "/file" + std::to_string(i) + ".txt");
         }},
        {"entries added", [](const std::string& dir) {
             for (int i = 0; i < 60; ++i)
                 std::ofstream(dir + "/new" + std::to_string(i) + ".txt") << "n";
         }},
        {"the directory removed", [](const std::string& dir) { fs::remove_all(dir); }},
    };
    for (const bool while_read : {true, false}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (while_read ? " while it is read" : " while it is shown"));
            const std::string dir = make_temp_dir("bigprint-listed") + "/slow";
            fs::create_directory(dir);
            for (int i = 0; i < 60; ++i)
                std::ofstream(dir + "/file" + std::to_string(i) + ".txt") << i;
            watched_process p;
            start_options options;
            options.env = {{"BIGPRINT_DISPLAY", "terminal"}};
            if (while_read) {
                // Each entry takes 10 ms: the directory is read for about 0.6 s.
                options.env["LD_PRELOAD"] = SLOW_DISK_LIBRARY;
                options.env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
                options.env["SLOW_DISK_ENTRY_US"] = "10000";
            }
            options.cwd = dir;
            start_on_terminal(p, "mexa", {"/V0"}, options);
            if (while_read) {
                std::this_thread::sleep_for(200ms);
                c.change(dir);
                ASSERT_TRUE(p.settle(500ms));
            } else {
                ASSERT_TRUE(p.settle());
                c.change(dir);
            }
            int status = -1;
            bool ended = false;
            for (int page = 0; page < 80 && !ended; ++page) {
                ASSERT_EQ(::write(p.terminal, " ", 1), 1);
                p.settle(50ms, 1s);
                ended = p.ended_within(0ms, status);
            }
            if (!ended) {
                ASSERT_EQ(::write(p.terminal, "\x1b", 1), 1);
                ended = p.ended_within(1s, status);
            }
            ASSERT_TRUE(ended);
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(terminal_restored(p));
        }
    }
}

} // namespace
