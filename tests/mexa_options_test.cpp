// The lister's start: its help pages and its error screen, read back from
// the headless display's dumps.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_program.h"
#include "screen_reader.h"

namespace {

const std::vector<std::vector<std::string>> help_pages = {
    {"MEXA args", "where args", "are -x+x/x", "- sortdown", "+ sortup", "/ display"},
    {"x is:", " D  Date", " T  Time", " S  Size", " N  Name", " E  Ext"},
    {"Example", "MEXA +dt/s", "sorted by", "Date  Time", "display", "Size"},
    {"Use file", "patterns", "such as", "MEXA A:*.*", "or JUN.WK?", ""},
};
const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                               "lives in", "its git", "repository"};

// Every large row that holds text is drawn in the one class.
void expect_ink(const screen_dump& d, colour_class ink)
{
    for (const auto& row : read_large_text(d)) {
        if (!row.trimmed().empty()) {
            EXPECT_EQ(row.ink(), ink) << row.text;
        }
    }
}

TEST(MexaHelp, FourPagesThenTheClosingScreen)
{
    // A zoom option before the "?" does not carry into the help pages, and
    // the arguments after it are never looked at.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"?"},
                                                 std::vector<std::string>{"/V3", "?.TXT", "/x"}}) {
        const run_result r = run_program("mexa", args, "Enter Esc Space Enter");
        ASSERT_EQ(r.status, 0) << r.error_output;
        ASSERT_EQ(r.dumps.size(), 5u);
        for (size_t page = 0; page < 4; ++page) {
            EXPECT_EQ(r.dumps[page].get("mode"), "3");
            EXPECT_EQ(read_large_lines(r.dumps[page]), help_pages[page]) << "page " << page + 1;
            expect_ink(r.dumps[page], colour_class::alert);
        }
        EXPECT_EQ(r.dumps[4].get("event"), "exit");
        EXPECT_EQ(read_large_lines(r.dumps[4]), closing_rows);
    }
}

TEST(MexaHelp, F2DrawsThePageAgainAtTheNextLevel)
{
    const run_result r = run_program("mexa", {"?"}, "Enter F2 Enter Enter Enter");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 6u);
    EXPECT_EQ(read_large_lines(r.dumps[1]), help_pages[1]);
    // Page 2 again at level 1, and pages 3 and 4 stay there: the six rows
    // of the page, the rows below them left empty.
    for (size_t d = 2; d <= 4; ++d) {
        EXPECT_EQ(r.dumps[d].get("mode"), "4") << "dump " << d;
        std::vector<std::string> lines = read_large_lines(r.dumps[d]);
        ASSERT_GT(lines.size(), 6u) << "dump " << d;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), help_pages[d - 1]) << "dump " << d;
        EXPECT_EQ(std::count(lines.begin() + 6, lines.end(), ""), static_cast<long>(lines.size() - 6)) << "dump " << d;
    }
    EXPECT_EQ(read_large_lines(r.dumps[5]), closing_rows);
}

struct error_case {
    const char* name;
    std::vector<std::string> args;
    std::string row2;
    std::string refused; // the argument, named whole on standard error
};

void PrintTo(const error_case& c, std::ostream* os) { *os << c.name; }

class MexaErrorScreen : public testing::TestWithParam<error_case> {};

TEST_P(MexaErrorScreen, NamesTheArgumentThenCloses)
{
    const error_case& c = GetParam();
    const run_result r = run_program("mexa", c.args, "Esc");
    // A failed run: status 1, and the reason in one line after the end.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error_output, "mexa: " + c.refused +
                                  ": bad option: letters D, T, S, N, E after +, - or /, and /Vn\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const auto rows = read_large_text(r.dumps[0]);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(read_large_lines(r.dumps[0]),
              (std::vector<std::string>{"Error in", "Command:", c.row2, "", "", ""}));
    for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(rows[row].ink(), colour_class::alert) << row;
    // The blank rows below are written in the alert class too.
    for (size_t row = 3; row < 6; ++row)
        EXPECT_EQ(rows[row].classes[0], colour_class::alert) << row;
    EXPECT_EQ(read_large_lines(r.dumps[1]), closing_rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MexaErrorScreen,
    testing::Values(error_case{"UnknownLetter", {"/x"}, "/x", "/x"},
                    error_case{"UnknownSortLetter", {"+q"}, "+q", "+q"},
                    error_case{"LaterLetterInTheArgument", {"+dt/sZ", "*.*"}, "+dt/sZ", "+dt/sZ"},
                    error_case{"AfterGoodOptionsAndAPattern", {"-s", "*.TXT", "+n?"}, "+n?", "+n?"},
                    error_case{"LongArgumentCutAtTheRow", {"/sdtnexyzabc"}, "/sdtnexyza", "/sdtnexyzabc"},
                    error_case{"ZoomSkipsTheRestButNotTheNextArgument", {"/V2Q", "-w"}, "-w", "-w"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
