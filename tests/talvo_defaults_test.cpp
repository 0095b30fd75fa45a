// talvo-defaults on copies of both builds: it writes the bytes of the
// default block the viewer reads and nothing else, the viewer starts with the new defaults,
// and what is not one such block or not a valid value is refused with the
// file left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_program.h"
#include "screen_reader.h"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of bytes in a fresh directory, executable.
std::string copy_of(const std::string& bytes, const std::string& name)
{
    const std::string path = make_temp_dir("talvo-defaults") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

run_result defaults(const std::vector<std::string>& args)
{
    return run_program(program_path("talvo-defaults"), args, "");
}

const std::string delivered_block("PARM=221500xxxxx\0", 17);

// The DOS program, where the DOS build is made.
std::string dos_talvo()
{
    const std::string path = std::string(BIGPRINT_BIN_DIR) + "/../dos/TALVO.COM";
    return std::filesystem::exists(path) ? path : "";
}

TEST(TalvoDefaults, SetInBothBuildsDigitsOnly)
{
    std::vector<std::pair<std::string, std::string>> builds = {{program_path("talvo"), "talvo"}};
    if (!dos_talvo().empty())
        builds.push_back({dos_talvo(), "TALVO.COM"});
    for (const auto& [original, name] : builds) {
        const std::string before = read_file(original);
        const std::string copy = copy_of(before, name);

        const run_result shown = defaults({copy});
        EXPECT_EQ(shown.status, 0) << name << shown.error_output;
        EXPECT_EQ(shown.output, copy + ": zoom level 2, page-down delay 1500 ms, lines not wrapped\n");

        const run_result set = defaults({"--zoom", "0", "--delay=800", "--wrap", "on", copy});
        EXPECT_EQ(set.status, 0) << name << set.error_output;
        EXPECT_EQ(set.output, copy + ": zoom level 0, page-down delay 800 ms, lines wrapped\n");
        const std::string after = read_file(copy);
        const size_t at = before.find(delivered_block);
        ASSERT_NE(at, std::string::npos) << name;
        std::string expected = before;
        expected.replace(at, 17, std::string("PARM=200800Wxxxx\0", 17));
        EXPECT_TRUE(after == expected) << name << ": bytes other than the block's changed";
        EXPECT_EQ(defaults({"--wrap=off", copy}).output, copy + ": zoom level 0, page-down delay 800 ms, lines not wrapped\n");
        EXPECT_EQ(read_file(copy).substr(at, 17), std::string("PARM=200800xxxxx\0", 17)) << name;
    }
}

TEST(TalvoDefaults, ViewerStartsWithTheNewDefaults)
{
    const std::string dir = make_temp_dir("talvo-defaults-run");
    {
        std::ofstream text(dir + "/long.txt");
        for (int i = 1; i <= 100; ++i)
            text << i << "\n";
    }
    const std::string copy = copy_of(read_file(program_path("talvo")), "talvo");
    ASSERT_EQ(defaults({"--zoom", "0", "--delay", "800", copy}).status, 0);
    // Level 0 is the text mode, 5 text rows a page; a page turn at 800 ms
    // comes before the key at 1000 ms (as delivered: mode 4, no turn).
    const run_result r = run_program(copy, {"long.txt"}, "F7 wait:1000 Space Esc", {}, dir);
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0].get("mode"), "3");
    EXPECT_EQ(read_large_lines(r.dumps[1]).at(0), "6:1");
    // The options still win over the defaults.
    const run_result v2 = run_program(copy, {"-V2", "long.txt"}, "Esc", {}, dir);
    EXPECT_EQ(v2.dumps.at(0).get("mode"), "4");

    // Wrapped by default: the long second line goes on in the rows below.
    std::ofstream(dir + "/wrap.txt") << "short one\nthe second line is long\nthird\n";
    ASSERT_EQ(defaults({"--wrap", "on", copy}).status, 0);
    const run_result wrapped = run_program(copy, {"wrap.txt"}, "Esc", {}, dir);
    ASSERT_EQ(wrapped.status, 0) << wrapped.error_output;
    const std::vector<std::string> page = read_large_lines(wrapped.dumps.at(0));
    ASSERT_GE(page.size(), 4u);
    EXPECT_EQ(page[2].rfind("the", 0), 0u) << page[2];
    EXPECT_EQ(page[3].rfind("second", 0), 0u) << page[3];
}

struct refusal_case {
    const char* name;
    std::vector<std::string> options;
    std::string file;   // the bytes of the file named; "-" none
    int status;
    std::string said;   // in the line on standard error
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class TalvoDefaultsRefuses : public testing::TestWithParam<refusal_case> {};

TEST_P(TalvoDefaultsRefuses, LeavingTheFileAsItWas)
{
    const refusal_case& c = GetParam();
    const std::string path = c.file == "-" ? make_temp_dir("talvo-defaults") + "/talvo" : copy_of(c.file, "talvo");
    std::vector<std::string> args = c.options;
    args.push_back(path);
    const run_result r = defaults(args);
    EXPECT_EQ(r.status, c.status) << r.error_output;
    EXPECT_NE(r.error_output.find(c.said), std::string::npos) << r.error_output;
    EXPECT_EQ(r.output, "");
    if (c.file != "-") {
        EXPECT_TRUE(read_file(path) == c.file) << "the file was changed";
    }
}

const std::string host_talvo = read_file(program_path("talvo"));

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoDefaultsRefuses,
    testing::Values(
        refusal_case{"ZoomAbove4", {"--zoom", "5"}, host_talvo, 2, "the zoom level is 0 to 4"},
        refusal_case{"ZoomNotANumber", {"--zoom=x"}, host_talvo, 2, "the zoom level is 0 to 4"},
        refusal_case{"ZoomNegative", {"--zoom", "-1"}, host_talvo, 2, "the zoom level is 0 to 4"},
        refusal_case{"DelayBelow500", {"--delay", "499"}, host_talvo, 2, "500 to 9999"},
        refusal_case{"DelayPastFourDigits", {"--delay", "10000"}, host_talvo, 2, "500 to 9999"},
        refusal_case{"DelayWithLetters", {"--delay", "8OO"}, host_talvo, 2, "500 to 9999"},
        refusal_case{"ValueEmpty", {"--delay="}, host_talvo, 2, "500 to 9999"},
        refusal_case{"UnknownOption", {"-V0"}, host_talvo, 2, "no such option"},
        refusal_case{"WrapNeitherOnNorOff", {"--wrap", "yes"}, host_talvo, 2, "wrapping is on or off"},
        refusal_case{"NoBlock", {"--zoom", "0"}, read_file(program_path("mexa")), 1, "no default block"},
        refusal_case{"TwoBlocks", {"--zoom", "0"}, host_talvo + host_talvo, 1, "2 default blocks"},
        refusal_case{"TextFile", {"--zoom", "0"}, "x " + delivered_block + "\n", 1, "not a program file"},
        refusal_case{"Missing", {"--zoom", "0"}, "-", 1, "No such file or directory"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
