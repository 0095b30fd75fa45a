// The viewer's start: default block, options, message screens and the
// closing screen, read back from the headless display's dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_program.h"
#include "screen_reader.h"

namespace {

const std::vector<std::string> usage_rows = {"Format is:", "TALVO file", "where file",
                                             "is name of", "file to be", "examined."};
const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                               "lives in", "its git", "repository"};

std::vector<std::string> lines_of(const screen_dump& d) { return read_large_lines(d); }

TEST(TalvoStart, WithoutArgumentsShowsUsageThenTheClosingScreen)
{
    const run_result r = run_program("talvo", {}, "Esc");
    // A failed run: status 1, and the reason in one line after the end.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error_output, "talvo: no file named\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0].get("event"), "key");
    EXPECT_EQ(lines_of(r.dumps[0]), usage_rows);
    for (const auto& row : read_large_text(r.dumps[0]))
        EXPECT_EQ(row.ink(), colour_class::alert) << row.text;
    EXPECT_EQ(r.dumps[1].get("event"), "exit");
    EXPECT_EQ(r.dumps[1].get("cursor"), "23,0");
    const auto closing = read_large_text(r.dumps[1]);
    ASSERT_EQ(closing.size(), 6u);
    EXPECT_EQ(closing[0].text, " \x11 done \x10 ");
    EXPECT_EQ(closing[0].ink(), colour_class::alert);
    EXPECT_EQ(closing[1].ink(), colour_class::normal);
    EXPECT_EQ(closing[3].ink(), colour_class::info);
    EXPECT_EQ(lines_of(r.dumps[1]), closing_rows);
}

TEST(TalvoStart, MonochromeDisplaysDrawAlertTextBright)
{
    for (const char* adapter : {"mda", "hercules", "ega_mono"}) {
        const run_result r = run_program("talvo", {}, "Esc", {{"BIGPRINT_ADAPTER", adapter}});
        ASSERT_EQ(r.status, 1) << adapter;
        ASSERT_EQ(r.dumps.size(), 2u) << adapter;
        EXPECT_EQ(r.dumps[0].get("mode"), "7") << adapter;
        EXPECT_EQ(lines_of(r.dumps[0]), usage_rows) << adapter;
        for (const auto& row : read_large_text(r.dumps[0]))
            EXPECT_EQ(row.ink(), colour_class::bright) << adapter << ": " << row.text;
        EXPECT_EQ(lines_of(r.dumps[1]), closing_rows) << adapter;
    }
}

struct options_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> first_screen; // empty: straight to the closing screen
    std::string error;                     // the line on standard error; every case here is a failed run
};

const std::vector<std::string> bad_delay_rows = {"Format is:", "TALVO file", "-A value",
                                                 "is bad!", "For 1 sec,", "use -A1000"};
const std::vector<std::string> bad_option_rows = {"Format is:", "TALVO file", "followed",
                                                  "by -A or", "-V.  Bad", "option!"};

const std::string no_file = "no file named";
const std::string bad_delay = "bad delay: give milliseconds from 500 to 9999";
const std::string bad_option = "bad option: the options are -A, -V and -W";

void PrintTo(const options_case& c, std::ostream* os) { *os << c.name; }

class TalvoOptions : public testing::TestWithParam<options_case> {};

TEST_P(TalvoOptions, ScreenShown)
{
    const options_case& c = GetParam();
    const run_result r = run_program("talvo", c.args, "Esc");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error_output, "talvo: " + c.error + "\n");
    if (c.first_screen.empty()) {
        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_EQ(lines_of(r.dumps[0]), closing_rows);
        return;
    }
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(lines_of(r.dumps[0]), c.first_screen);
    EXPECT_EQ(lines_of(r.dumps[1]), closing_rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoOptions,
    testing::Values(options_case{"OnlyOptions", {"-A800"}, usage_rows, no_file},
                    options_case{"LowerCaseAndSlash", {"-a800", "/A800", "-V0"}, usage_rows, no_file},
                    options_case{"DelayRaisedTo500", {"-A100", "-A0", "-A9999"}, usage_rows, no_file},
                    options_case{"DelayTooLong", {"-A10000", "x"}, bad_delay_rows, "-A10000: " + bad_delay},
                    options_case{"DelayMissing", {"-A"}, bad_delay_rows, "-A: " + bad_delay},
                    options_case{"DelayNotANumber", {"-Ax"}, bad_delay_rows, "-Ax: " + bad_delay},
                    options_case{"DelayNegative", {"-A-5"}, bad_delay_rows, "-A-5: " + bad_delay},
                    options_case{"DelayPast16Bits", {"-A70000"}, bad_delay_rows, "-A70000: " + bad_delay},
                    options_case{"UnknownLetter", {"-X", "-A0"}, bad_option_rows, "-X: " + bad_option},
                    options_case{"LoneDash", {"-"}, bad_option_rows, "-: " + bad_option},
                    options_case{"LoneSlash", {"/", "file"}, bad_option_rows, "/: " + bad_option},
                    options_case{"ArgumentsAfterABadOptionAreNotLookedAt", {"-Q", "-A99999"}, bad_option_rows,
                                 "-Q: " + bad_option},
                    options_case{"ZoomAloneAndOutOfRange", {"-V", "-V9", "-V-1"}, usage_rows, no_file}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TalvoStart, BadMachineSettingsAreRefusedBeforeAnythingIsDrawn)
{
    struct setting_case {
        const char* variable;
        const char* value;
        const char* named;
    };
    for (const setting_case s : {setting_case{"BIGPRINT_ADAPTER", "vga", "mda, hercules, cga, ega"},
                                 setting_case{"BIGPRINT_SCREEN", "132x25", "80x25, 40x25"},
                                 setting_case{"BIGPRINT_SCREEN", "80x43", "accepts 80x25"},
                                 setting_case{"BIGPRINT_DISPLAY", "paper", "headless"},
                                 setting_case{"BIGPRINT_SYMBOLS", "braille", "quadrants, sextants"},
                                 setting_case{"BIGPRINT_KEYS", "Esc Meta", "Meta"}}) {
        std::map<std::string, std::string> env = {{s.variable, s.value}};
        if (std::string(s.value) == "80x43")
            env["BIGPRINT_ADAPTER"] = "cga";
        const run_result r = run_program("talvo", {}, "Esc", env);
        EXPECT_EQ(r.status, 2) << s.variable << "=" << s.value;
        EXPECT_TRUE(r.dumps.empty());
        EXPECT_NE(r.error_output.find(s.variable), std::string::npos) << r.error_output;
        EXPECT_NE(r.error_output.find(s.named), std::string::npos) << r.error_output;
        EXPECT_EQ(std::count(r.error_output.begin(), r.error_output.end(), '\n'), 1) << r.error_output;
    }
}

TEST(TalvoStart, UsedUpKeyScriptEndsWithStatus3AfterTheDump)
{
    const run_result r = run_program("talvo", {}, "");
    EXPECT_EQ(r.status, 3);
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(lines_of(r.dumps[0]), usage_rows);
    EXPECT_NE(r.error_output.find("BIGPRINT_KEYS"), std::string::npos);
}

TEST(HeadlessDisplay, AKeyThatHasComeIsTakenWithoutAWait)
{
    // The beep of Up on the first line lasts 100 ms; Esc comes 50 ms after
    // Up was taken, so it is in the buffer when the viewer reads it.
    // An argument that starts with "/" is an option, as on DOS: the file is
    // named with DOS's own separator.
    const std::string dir = make_temp_dir("talvo-arrived");
    std::ofstream(dir + "/a.txt") << "a\nb\n";
    std::string file = dir + "/a.txt";
    for (char& c : file)
        c = c == '/' ? '\\' : c;
    const run_result waited = run_program("talvo", {"-V0", file}, "Up wait:500 Esc");
    const run_result arrived = run_program("talvo", {"-V0", file}, "Up wait:50 Esc");
    ASSERT_EQ(waited.status, 0);
    ASSERT_EQ(arrived.status, 0);
    ASSERT_EQ(waited.dumps.size(), 3u);
    ASSERT_EQ(arrived.dumps.size(), 2u);
    EXPECT_EQ(arrived.dumps[1].get("event"), "exit");
    EXPECT_EQ(arrived.dumps[1].get("beeps"), "1");
}

// The default block, patched in a copy of the program file.
std::string patched_talvo(const std::string& digits)
{
    std::ifstream in(program_path("talvo"), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string label("PARM=221500xxxxx\0", 17);
    const size_t at = image.find(label);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(image.find(label, at + 1), std::string::npos) << "the block is found once";
    image.replace(at + 5, digits.size(), digits);
    const std::string path = make_temp_dir("talvo-patched") + "/talvo";
    std::ofstream out(path, std::ios::binary);
    out << image;
    out.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

TEST(TalvoStart, PatchedDefaultBlockTakesEffect)
{
    // A long file, so that an automatic page turn can be seen.
    const std::string dir = make_temp_dir("talvo-parm");
    {
        std::ofstream text(dir + "/long.txt");
        for (int i = 1; i <= 100; ++i)
            text << i << "\n";
    }
    const std::string file = "long.txt";
    struct block_case {
        const char* digits;     // bytes 5 to 10 of the block
        const char* first_mode; // the mode of the first page
        const char* after_auto; // the status row after F7 and a key at 1000 ms
    };
    // As delivered: level 2 (mode 4 on the EGA), a page turn every 1500 ms,
    // so the key at 1000 ms ends automatic paging before any turn.
    for (const block_case c : {block_case{"221500", "4", "1:1"},
                               // Level 7 is 2 again; 0800 turns a page at 800 ms first.
                               block_case{"270800", "4", "12:1"},
                               // Level 3 (mode 14); a delay below 500 is raised to 500.
                               block_case{"230100", "14", "11:1"},
                               // A blank zoom digit is level 0; no number in the delay digits: 500 ms.
                               block_case{"2 xxxx", "3", "6:1"}}) {
        const std::string path = c.digits == std::string("221500") ? program_path("talvo") : patched_talvo(c.digits);
        const run_result r = run_program(path, {file}, "F7 wait:1000 Space Esc", {}, dir);
        ASSERT_EQ(r.status, 0) << c.digits << r.error_output;
        ASSERT_EQ(r.dumps.size(), 3u) << c.digits;
        EXPECT_EQ(r.dumps[0].get("mode"), c.first_mode) << c.digits;
        EXPECT_EQ(read_large_lines(r.dumps[1]).at(0), c.after_auto) << c.digits;
    }
}

} // namespace
