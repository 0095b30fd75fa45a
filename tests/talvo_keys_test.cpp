// The viewer's key commands, read back as the reader sees the page after
// them, at zoom level 0 (-V0). On an 80 by 25 text screen a page has the
// status row and five text rows (last_row 5), ten characters a row.
#include <gtest/gtest.h>

#include "talvo_files.h"

namespace {

using page = std::vector<std::string>;

struct key_case {
    const char* name;
    std::string text;
    std::string keys;  // followed by Esc, which ends the viewer
    page shown;        // the page when Esc is read
    unsigned beeps;    // beeps until then
};

void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }

std::string repeat(const std::string& key, unsigned n)
{
    std::string keys;
    for (unsigned i = 0; i < n; ++i)
        keys += key + " ";
    return keys;
}

const std::string six_lines = numbered_lines(6);       // last_row + 1
const std::string fifteen_lines = numbered_lines(15);  // 3 x last_row
const std::string forty_lines = numbered_lines(40);
const std::string short_lines = "a\nb\nc\n";
const std::string widths = "abcdefghijklm\nab\nabc\nabcd\n";
const std::string with_empty_line = "a\n\nb\nc\nd\ne\nf\ng\n";
const std::string longest_25 = "abcdefghijklmnopqrstuvwxy\nab\nabc\n";

// Lines "0001" to "0204" fill the first piece up to its last four bytes,
// "ab", a NUL and a line feed. The search of that piece stops at the NUL, so
// its line feed stays in the text and starts the next window line; the NUL
// ends a line like a line end. Then "0205" to "0400".
std::string nul_near_a_piece_end()
{
    std::string text;
    char line[8];
    for (unsigned i = 1; i <= 400; ++i) {
        std::snprintf(line, sizeof line, "%04u\n", i);
        text += line;
        if (i == 204)
            text += std::string("ab\0\n", 4);
    }
    return text;
}

class TalvoKeys : public testing::TestWithParam<key_case> {};

TEST_P(TalvoKeys, PageAfterTheKeys)
{
    const key_case& c = GetParam();
    const run_result r = run_program("talvo", {"-V0", make_file(c.text)}, c.keys + " Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 2u);
    const screen_dump& at_esc = r.dumps[r.dumps.size() - 2];
    EXPECT_EQ(page_of(at_esc), c.shown);
    EXPECT_EQ(beeps_of(at_esc), c.beeps);
    EXPECT_EQ(page_of(r.last()), closing_rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoKeys,
    testing::Values(
        // A file that fits on one page.
        key_case{"OnePageEveryLineMoveBeeps", short_lines, "Down PgDn Up PgUp End Home",
                 {"1:1", "a", "b", "c", "\n", ""}, 6},
        key_case{"OnePageEndOnlyResetsTheColumn", short_lines, "Right End", {"1:1", "a", "b", "c", "\n", ""}, 0},
        key_case{"OnePageHomeOnlyResetsTheColumn", short_lines, "Right Home", {"1:1", "a", "b", "c", "\n", ""}, 0},
        // last_row + 1 lines: one line below the window.
        key_case{"SixLinesDownMoves", six_lines, "Down", {"2:1", "2", "3", "4", "5", "6"}, 0},
        key_case{"SixLinesDownTwiceBeeps", six_lines, "Down Down", {"2:1", "2", "3", "4", "5", "6"}, 1},
        key_case{"SixLinesPgDnBeeps", six_lines, "PgDn", {"1:1", "1", "2", "3", "4", "5"}, 1},
        key_case{"SixLinesEndBeeps", six_lines, "End", {"1:1", "1", "2", "3", "4", "5"}, 1},
        // 3 x last_row lines.
        key_case{"FifteenLinesPgDnOnce", fifteen_lines, "PgDn", {"6:1", "6", "7", "8", "9", "10"}, 0},
        key_case{"FifteenLinesPgDnTwiceThenBeeps", fifteen_lines, "PgDn PgDn PgDn",
                 {"11:1", "11", "12", "13", "14", "15"}, 1},
        key_case{"FifteenLinesEnd", fifteen_lines, "End", {"11:1", "11", "12", "13", "14", "15"}, 0},
        key_case{"FifteenLinesEndThenUp", fifteen_lines, "End Up", {"10:1", "10", "11", "12", "13", "14"}, 0},
        key_case{"PgDnAtTheEndMovesOnlyWhatIsLeft", numbered_lines(13), "PgDn PgDn",
                 {"9:1", "9", "10", "11", "12", "13"}, 0},
        // Up and PgUp.
        key_case{"PgUpFromLastRowPlusOne", forty_lines, repeat("Down", 6) + "PgUp",
                 {"2:1", "2", "3", "4", "5", "6"}, 0},
        key_case{"PgUpTwiceFromLastRowPlusOne", forty_lines, repeat("Down", 6) + "PgUp PgUp",
                 {"1:1", "1", "2", "3", "4", "5"}, 0},
        key_case{"PgUpFromDeeperKeepsConsecutiveLines", forty_lines, "PgDn PgDn PgDn PgUp",
                 {"11:1", "11", "12", "13", "14", "15"}, 0},
        key_case{"UpToTheFirstLine", forty_lines, "Down Up", {"1:1", "1", "2", "3", "4", "5"}, 0},
        key_case{"UpOverAnEmptyLine", with_empty_line, "Down Down Down Up Up", {"2:1", "", "b", "c", "d", "e"}, 0},
        key_case{"HomeFromDeep", forty_lines, "PgDn Down Right Home", {"1:1", "1", "2", "3", "4", "5"}, 0},
        // Columns.
        key_case{"ColumnOffset3", widths, "Right Right Right", {"1:4", "defghijklm", "", "", "d", ""}, 0},
        key_case{"LeftAtColumnOneBeeps", widths, "Left Right Left", {"1:1", "abcdefghij", "ab", "abc", "abcd", "\n"}, 1},
        key_case{"F4AndTabMoveAScreenWidth", widths, "F4 Tab", {"1:21", "", "", "", "", ""}, 0},
        key_case{"F3FromExactlyAWidthGoesToColumnOne", widths, "Tab F3", {"1:1", "abcdefghij", "ab", "abc", "abcd", "\n"}, 0},
        key_case{"F3FromAWidthPlusOne", widths, "Right Tab F3", {"1:2", "bcdefghijk", "b", "bc", "bcd", ""}, 0},
        key_case{"F3AtColumnOneBeeps", widths, "F3", {"1:1", "abcdefghij", "ab", "abc", "abcd", "\n"}, 1},
        key_case{"ShiftTabActsAsF3", widths, "Tab Tab ShiftTab", {"1:11", "klm", "", "", "", ""}, 0},
        key_case{"F5BackToColumnOne", widths, "Right Right Right F5", {"1:1", "abcdefghij", "ab", "abc", "abcd", "\n"}, 0},
        key_case{"F5AtColumnOneBeeps", widths, "F5", {"1:1", "abcdefghij", "ab", "abc", "abcd", "\n"}, 1},
        key_case{"F6ToTheEndOfTheLongestLine", longest_25, "F6", {"1:16", "pqrstuvwxy", "", "", "", ""}, 0},
        key_case{"F6AgainBeeps", longest_25, "F6 F6", {"1:16", "pqrstuvwxy", "", "", "", ""}, 1},
        key_case{"F6MovesLeftWhenLinesAreShort", widths, "Tab F6", {"1:4", "defghijklm", "", "", "d", ""}, 0},
        key_case{"F6OnShortLinesAtColumnOneBeeps", short_lines, "F6", {"1:1", "a", "b", "c", "\n", ""}, 1},
        // Keys found by value alone.
        key_case{"ExtendedScan9ActsAsTab", widths, "0x0900", {"1:11", "klm", "", "", "", ""}, 0},
        key_case{"ZoomRoundToLevelZeroKeepsTheTopLine", forty_lines, "Down F2 F2 F2 F2 F2",
                 {"2:1", "2", "3", "4", "5", "6"}, 0},
        // Passing screens return to the same page.
        key_case{"HelpScreenReturnsEvenOnEsc", forty_lines, "Down Right F1 Esc",
                 {"2:2", "", "", "", "", ""}, 0},
        key_case{"BadKeyScreenReturns", forty_lines, "Down Enter Esc Space x",
                 {"2:1", "2", "3", "4", "5", "6"}, 0},
        // Automatic page-down: the first page turns auto_delay (1500 ms)
        // after F7; a key pressed meanwhile ends it and is swallowed, so
        // the Esc after it leaves the viewer running.
        key_case{"AutoPageDownKeySwallowed", forty_lines, "F7 wait:3500 Esc", {"11:1", "11", "12", "13", "14", "15"}, 0},
        key_case{"AutoPageDownStopsAtTheEnd", forty_lines, "F7 wait:20000 Esc", {"36:1", "36", "37", "38", "39", "40"}, 1},
        // Cases the viewer has to decide for itself.
        key_case{"EmptyFileEveryMoveBeeps", "", "Down PgDn End Up PgUp Home Left F3 F5 F6",
                 {"1:1", "\n", "", "", "", ""}, 10},
        key_case{"EmptyFileColumnsStillMove", "", "Right Right Left", {"1:2", "", "", "", "", ""}, 0},
        key_case{"LastLineWithoutLineEndEnd", numbered_lines(14) + "15", "End",
                 {"11:1", "11", "12", "13", "14", "15\n"}, 0},
        key_case{"LastLineWithoutLineEndPgDn", numbered_lines(14) + "15", "PgDn PgDn PgDn",
                 {"11:1", "11", "12", "13", "14", "15\n"}, 1},
        key_case{"LastLineWithoutLineEndDown", numbered_lines(7) + "8", "Down Down Down Down",
                 {"4:1", "4", "5", "6", "7", "8\n"}, 1},
        key_case{"LastLineWithoutLineEndEndThenUp", numbered_lines(14) + "15", "End Up",
                 {"10:1", "10", "11", "12", "13", "14"}, 0},
        key_case{"NulCountsAsTheLineEndItIs", nul_near_a_piece_end(), "End",
                 {"397:1", "0396", "0397", "0398", "0399", "0400"}, 0},
        key_case{"NulLinesReachedLineByLine", nul_near_a_piece_end(), "PgDn " + repeat("Down", 201),
                 {"207:1", "0206", "0207", "0208", "0209", "0210"}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TalvoKeys, PassingScreensAsTheyStand)
{
    const run_result r = run_program("talvo", {"-V0", make_file(forty_lines)}, "F1 x Enter x Esc");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 6u);
    EXPECT_EQ(page_of(r.dumps[1]), (page{"ESC - QUIT", "F2  - ZOOM", "\x19 PGDN END", "\x1b F3   F5", "\x1a F4   F6",
                                         "\x18 PGUP HOM"}));
    for (const auto& row : read_large_text(r.dumps[1]))
        EXPECT_EQ(row.ink(), colour_class::help) << row.text;
    EXPECT_EQ(page_of(r.dumps[2]), page_of(r.dumps[0]));
    EXPECT_EQ(page_of(r.dumps[3]),
              (page{"Don't know", "that key!", "F1 -- Help", "F2 -- Zoom", "ESC - Quit", "and Arrows"}));
    for (const auto& row : read_large_text(r.dumps[3]))
        EXPECT_EQ(row.ink(), colour_class::alert) << row.text;
    EXPECT_EQ(page_of(r.dumps[4]), page_of(r.dumps[0]));
}

TEST(TalvoKeys, ExtendedScan1BhEndsTheLoop)
{
    const run_result r = run_program("talvo", {"-V0", make_file(forty_lines)}, "Down 0x1B00");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(page_of(r.dumps[2]), closing_rows);
}

// Ctrl-Break: DOS ends the program at its next check, as Ctrl+C does; the
// keys after it are never read.
TEST(TalvoKeys, CtrlBreakEndsTheProgram)
{
    const run_result r = run_program("talvo", {"-V0", make_file(forty_lines)}, "Down CtrlBreak Esc");
    EXPECT_EQ(r.status, 130);
}

TEST(TalvoKeys, BeepIsATonePerRefusedMove)
{
    const run_result r = run_program("talvo", {"-V0", make_file(short_lines)}, "Up Up Esc");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(beeps_of(r.dumps[1]), 1u);
    EXPECT_EQ(beeps_of(r.dumps[2]), 2u);
    // Each beep sounds for 100 ms of machine time.
    EXPECT_EQ(std::stoul(r.dumps[2].get("time")) - std::stoul(r.dumps[1].get("time")), 100u);
}

TEST(TalvoKeys, AutoPageDownKeepsTheDelayOfTheOption)
{
    // With -A800 the pages turn at 800 and 1600 ms; the key arriving at
    // 2000 ms is swallowed at the check at 2400 ms.
    const run_result r = run_program("talvo", {"-V0", "-A800", make_file(forty_lines)}, "F7 wait:2000 Esc Esc");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(page_of(r.dumps[1]), (page{"11:1", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(r.dumps[1].get("time"), "2400");
}

} // namespace
