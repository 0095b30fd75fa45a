// Faults a program meets from outside while it runs (its terminal gone, its
// files changed under it, ...): each ends it cleanly and soon, or is
// survived, never a spin, a hang or a crash.
#include <gtest/gtest.h>

#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "process_watch.h"
#include "run_program.h"

namespace {

using namespace std::chrono_literals;

std::string text_file(unsigned lines)
{
    const std::string path = make_temp_dir("bigprint-faults") + "/text.txt";
    std::ofstream out(path, std::ios::binary);
    for (unsigned i = 1; i <= lines; ++i)
        out << "line " << i << " of the text\r\n";
    return path;
}

TEST(TerminalGone, AHangUpEndsTheProgramAsSighupDoesEvenWhenTheSignalIsHeldBack)
{
    const std::string file = text_file(200);
    struct hang_up_case {
        const char* name;
        std::vector<int> blocked;     // signals the parent left blocked
        std::vector<std::string> args;
    };
    const hang_up_case cases[] = {
        {"waiting for a key", {}, {"-V0", "text.txt"}},
        {"waiting for a key, SIGHUP blocked", {SIGHUP}, {"-V0", "text.txt"}},
        {"paging automatically, SIGHUP blocked", {SIGHUP}, {"-V0", "-A300", "text.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watched_process p;
        start_options options;
        options.env = {{"BIGPRINT_DISPLAY", "terminal"}};
        options.blocked_signals = c.blocked;
        options.cwd = file.substr(0, file.rfind('/'));
        start_on_terminal(p, "talvo", c.args, options);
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

} // namespace
