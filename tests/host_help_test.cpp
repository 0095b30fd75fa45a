// --help and --version: answered on standard output before the emulated PC
// is powered on, whatever else the command line and the settings hold.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "run_program.h"

namespace {

struct help_case {
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> said; // each found in the answer
};

TEST(HostHelp, AnsweredOnStandardOutputWithStatus0AndNothingDrawn)
{
    const std::vector<std::string> talvo_help = {"Usage: talvo [-Ams] [-Vn] [-W] FILE", "-Vn", "PgDn", "F7",
                                                 "BIGPRINT_ADAPTER", "BIGPRINT_COLOURS", "talvo-defaults",
                                                 "man talvo"};
    const std::vector<std::string> mexa_help = {"Usage: mexa [?] [options] [pattern]", "+letters", "F2",
                                                "BIGPRINT_DISPLAY", "man mexa"};
    for (const help_case& c : {
             help_case{"talvo", {"--help"}, talvo_help},
             // Before the options the program reads, and before the settings.
             help_case{"talvo", {"-Q", "notes.txt", "--help"}, talvo_help},
             help_case{"mexa", {"--help"}, mexa_help},
             help_case{"talvo", {"--version"}, {"talvo (bigprint) "}},
             help_case{"mexa", {"+d", "--version"}, {"mexa (bigprint) "}},
         }) {
        const std::string label = std::string(c.program) + " " + c.args.back();
        const run_result r = run_program(c.program, c.args, "", {{"BIGPRINT_ADAPTER", "vga"}});
        EXPECT_EQ(r.status, 0) << label << r.error_output;
        EXPECT_EQ(r.error_output, "") << label;
        EXPECT_TRUE(r.dumps.empty()) << label;
        for (const std::string& words : c.said)
            EXPECT_NE(r.output.find(words), std::string::npos) << label << ": " << words << " in\n" << r.output;
        if (c.args.back() == "--version") {
            // One line: the name, the project, a version of digits and dots.
            const std::string version = r.output.substr(r.output.find(") ") + 2);
            EXPECT_EQ(version.find_first_not_of("0123456789."), version.size() - 1) << r.output;
            EXPECT_EQ(version.back(), '\n') << r.output;
        }
        // Every line fits an 80-column terminal.
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 80u) << label << ": " << line;
    }
}

TEST(HostHelp, AnswerThatCannotBeWrittenIsAFailure)
{
    const std::string command = program_path("talvo") + " --help > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
