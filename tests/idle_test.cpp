// Idle costs nothing: a program waiting for a key, or for its next
// automatic page turn, sleeps in the terminal display, not spinning. (The
// headless display never waits: its clock is virtual. The window display's
// case is with the window tests.)
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "process_watch.h"
#include "run_program.h"

namespace {

using namespace std::chrono_literals;

TEST(Idle, WaitingForAKeyOrTheNextPageTurnTakesNoProcessorTime)
{
    const std::string dir = make_temp_dir("bigprint-idle");
    {
        std::ofstream out(dir + "/text.txt", std::ios::binary);
        for (int i = 1; i <= 500; ++i)
            out << "line " << i << " of the text\r\n";
    }
    struct idle_case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const char* keys; // typed once the first screen is shown
    };
    const idle_case cases[] = {
        {"the viewer waiting for a key", "talvo", {"text.txt"}, ""},
        {"the viewer between automatic page turns", "talvo", {"-A9999", "text.txt"}, "\x1b[18~"}, // F7
        {"the lister waiting for a key", "mexa", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watched_process p;
        start_options options;
        options.env = {{"BIGPRINT_DISPLAY", "terminal"}};
        options.cwd = dir;
        start_on_terminal(p, c.program, c.args, options);
        ASSERT_TRUE(p.settle());
        const std::string keys = c.keys;
        if (!keys.empty()) {
            ASSERT_EQ(::write(p.terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        }
        p.settle(500ms, 2s);
        const long before = p.cpu_ms();
        p.settle(5s, 5s); // reads what it shows meanwhile (nothing, if it truly waits)
        const long used = p.cpu_ms() - before;
        EXPECT_LT(used, 50) << "processor time in five seconds of waiting, ms";
        int status = 0;
        EXPECT_FALSE(p.ended_within(0ms, status)) << "it ended while it should wait, status " << status;
    }
}

} // namespace
