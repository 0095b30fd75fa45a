// The lister's command line read into its settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_fixture.h"
#include "mexa/mexa.h"
#include "spawn_program.h"

namespace {

// One command line: the arguments after the program name, then the pattern, sort keys and display
// flags it should leave behind.
struct parse_case {
    const char* name;
    std::vector<std::string> args;
    std::string pattern;
    // Signed: the sign is the direction and the size picks the field; the cases give d 16, t 8, s
    // 4, n 2 and e 1, so "-s+n" yields {-4, 2}.
    std::vector<int16_t> keys;
    // 3 when no field is asked for; "/s" raises it to 7 and "/sdtne" to 31.
    uint16_t flags;
};

void PrintTo(const parse_case& c, std::ostream* os) { *os << c.name; }

class MexaCommandLine : public testing::TestWithParam<parse_case> {};

TEST_P(MexaCommandLine, Settings)
{
    const parse_case& c = GetParam();
    start_display(adapter_setting::ega);
    // parse_command_line gets the program name first as argv[0], as a real command line has it.
    std::vector<std::string> args = {"mexa"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    c_string_array argv(args);
    // The results are read from the lister's globals file_pattern, sort_keys, sort_key_count and
    // display_flags.
    parse_command_line(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(std::string(file_pattern), c.pattern);
    EXPECT_EQ(std::vector<int16_t>(sort_keys, sort_keys + sort_key_count), c.keys);
    EXPECT_EQ(display_flags, c.flags);
}

// 70 characters long, so the PatternCutTo64 case sees only its first 64 kept.
const std::string seventy(70, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, MexaCommandLine,
    testing::Values(parse_case{"Defaults", {}, "*.*", {}, 3},
                    parse_case{"DateTimeUpShowSize", {"+dt/s"}, "*.*", {16, 8}, 7},
                    parse_case{"SizeDownNameUp", {"-s+n"}, "*.*", {-4, 2}, 3},
                    parse_case{"ShowAll", {"/sdtne"}, "*.*", {}, 31},
                    parse_case{"LowerAndUpperCase", {"+D", "-e"}, "*.*", {16, -1}, 3},
                    parse_case{"SignsChangeTheModeInsideAnArgument", {"/s+d-t/n"}, "*.*", {16, -8}, 7},
                    parse_case{"ModeDoesNotCarryOver", {"-s", "+n", "/d"}, "*.*", {-4, 2}, 19},
                    parse_case{"ZoomSkipsTheRestOfItsArgument", {"/V0S", "+n"}, "*.*", {2}, 3},
                    // Sort letters past the sixth are ignored.
                    parse_case{"SevenSortLetters", {"+dtsne-d", "-n"}, "*.*", {16, 8, 4, 2, 1, -16}, 3},
                    parse_case{"BareDrive", {"A:"}, "A:*.*", {}, 3},
                    parse_case{"DriveAndRoot", {"A:\\"}, "A:\\", {}, 3},
                    parse_case{"DriveAndName", {"A:X"}, "A:X", {}, 3},
                    parse_case{"PatternCutTo64", {seventy}, std::string(64, 'x'), {}, 3},
                    parse_case{"LastPatternCounts", {"one.*", "+n", "two.*"}, "two.*", {2}, 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
