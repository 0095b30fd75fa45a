// The viewer's loading and its first page: what a reader sees for the files
// that matter, the files it refuses, and the memory it is given.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "talvo_files.h"

namespace {

struct load_case {
    const char* name;
    std::string bytes;
    std::vector<std::string> first_screen; // read at the first key wait
};

void PrintTo(const load_case& c, std::ostream* os) { *os << c.name; }

class TalvoLoad : public testing::TestWithParam<load_case> {};

TEST_P(TalvoLoad, FirstScreen)
{
    const load_case& c = GetParam();
    const std::string file = make_file(c.bytes);
    const run_result r = run_program("talvo", {"-V0", file}, "Esc Esc");
    // A refused file is a failed run, and the reason is named after the end.
    if (c.first_screen == no_line_ends_rows) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.error_output, "talvo: " + file + ": no line end within 1024 bytes\n");
    } else {
        ASSERT_EQ(r.status, 0) << r.error_output;
    }
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(page_of(r.dumps[0]), c.first_screen);
    EXPECT_EQ(page_of(r.last()), closing_rows);
}

std::string line_ends_then_tail()
{
    // 1024 bytes holding line ends, then 6 bytes without one: 1030 in all.
    std::string text;
    while (text.size() < 1024 - 10)
        text += "123456789\n";
    text += std::string(1024 - text.size() - 1, 'x') + "\n";
    return text + "abcdef";
}

// A letter: twelve lines of 79 characters with CR LF, and a last line of
// 100 characters without a line end, whose tail alone fills the last piece.
std::string letter_without_last_line_end()
{
    std::string text;
    for (char c = 'a'; c < 'a' + 12; ++c)
        text += std::string(79, c) + "\r\n";
    return text + std::string(100, 'z');
}

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoLoad,
    testing::Values(
        load_case{"CrLf", "a\r\nb\r\n", {"1:1", "a", "b", "\n", "", ""}},
        load_case{"Lf", "a\nb\n", {"1:1", "a", "b", "\n", "", ""}},
        load_case{"TabIsItsOwnGlyph", "x\ty\n", {"1:1", "x\ty", "\n", "", "", ""}},
        load_case{"LongLineCutAtTheRightEdge", "abcdefghijklmnop\nq\n", {"1:1", "abcdefghij", "q", "\n", "", ""}},
        load_case{"EmptyLineIsABlankRow", "a\n\nb\n", {"1:1", "a", "", "b", "\n", ""}},
        load_case{"HighBytesAreGlyphs", "\xb0\xdb\n", {"1:1", "\xb0\xdb", "\n", "", "", ""}},
        // A last line without a line end that the last piece holds alone
        // is loaded: the text before it has line ends and the line is no
        // longer than the longest line a text can hold (2046 characters).
        load_case{"LastPieceInsideTheLastLine1030Bytes", line_ends_then_tail(), {"1:1", "123456789", "123456789", "123456789", "123456789", "123456789"}},
        load_case{"LetterWithoutLastLineEnd", letter_without_last_line_end(), {"1:1", "aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee"}},
        load_case{"LastLineOfTheLongestLength", "\n" + std::string(2046, 'x'), {"1:1", "", "xxxxxxxxxx", "", "", ""}},
        load_case{"LastLineLongerThanAnyLine", "\n" + std::string(2047, 'x'), no_line_ends_rows},
        load_case{"NoLineEndAtAll", "abc", no_line_ends_rows},
        load_case{"NoLineEndAtAllOverTwoPieces", std::string(1500, 'w'), no_line_ends_rows},
        load_case{"FirstLine1024Chars", std::string(1024, 'y') + "\n", no_line_ends_rows},
        load_case{"FirstLine1023CharsFits", std::string(1023, 'y') + "\n", {"1:1", "yyyyyyyyyy", "\n", "", "", ""}},
        load_case{"CarriageReturnsOnly", "a\rb\rc\r", no_line_ends_rows},
        load_case{"CtrlZEndsTheText", "one\ntwo\n\x1athree\nfour\n", {"1:1", "one", "two", "\n", "", ""}},
        // The search of a piece stops at a NUL: the line feeds after it
        // stay in the text as glyphs; the NUL ends a line in the window.
        load_case{"NulInsideALine", std::string("x\nab\0cd\nef\n", 11), {"1:1", "x", "ab", "cd\nef\n\n", "", ""}},
        load_case{"NulBeforeAnyLineEnd", std::string("ab\0cd\nef\n", 9), no_line_ends_rows},
        // Cases the viewer has to decide for itself:
        load_case{"EmptyFileShowsTheEndMarker", "", {"1:1", "\n", "", "", "", ""}},
        load_case{"OnlyACtrlZ", "\x1a", {"1:1", "\n", "", "", "", ""}},
        load_case{"LastLineWithoutLineEnd", "a\nb", {"1:1", "a", "b\n", "", "", ""}},
        // CR LF text of exactly one piece: the read after it brings nothing,
        // which is the end of the file, not a piece without a line end.
        load_case{"TextEndsExactlyAtAPiece", std::string(1023, 'z') + "\r\n", {"1:1", "zzzzzzzzzz", "\n", "", "", ""}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TalvoLoad, PageRowsInTheirColours)
{
    const run_result r = run_program("talvo", {"-V0", make_file("a\nb\n")}, "Esc");
    ASSERT_EQ(r.status, 0);
    const auto rows = read_large_text(r.dumps[0]);
    EXPECT_EQ(rows[0].ink(), colour_class::info);
    EXPECT_EQ(rows[1].ink(), colour_class::normal);
    EXPECT_EQ(rows[3].ink(), colour_class::normal); // the end marker
    EXPECT_EQ(r.dumps[0].get("cursor"), "0,0");     // parked in the status row
}

TEST(TalvoLoad, NamesThatAreNoReadableFileCannotBeOpened)
{
    const std::string dir = make_temp_dir("talvo-names");
    const std::string dangling = dir + "/dangling";
    std::filesystem::create_symlink(dir + "/nowhere", dangling);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct name_case {
        std::string name;   // as the user types it
        const char* reason; // on standard error after the end
        std::string named;  // how that line names it; empty: as typed
    };
    for (const name_case& c : {name_case{as_argument(dir), "Is a directory", ""},
                               // An absolute path reaches the viewer in DOS form; the line names it as typed.
                               name_case{dir, "Is a directory", ""},
                               name_case{as_argument("/dev/zero"), "not a regular file", ""},
                               name_case{as_argument("/dev/null"), "not a regular file", ""},
                               name_case{as_argument(dangling), "No such file or directory", ""},
                               name_case{as_argument(fifo), "not a regular file", ""},
                               name_case{as_argument(dir + "/missing"), "No such file or directory", ""},
                               // Control characters would act on the terminal.
                               name_case{"new\x1b[2Jname", "No such file or directory", "new\\x1b[2Jname"}}) {
        const std::string& name = c.name;
        const run_result r = run_program("talvo", {"-V0", name}, "Esc");
        EXPECT_EQ(r.status, 1) << name << r.error_output;
        EXPECT_EQ(r.error_output, "talvo: " + (c.named.empty() ? name : c.named) + ": " + c.reason + "\n");
        ASSERT_EQ(r.dumps.size(), 2u) << name;
        EXPECT_EQ(page_of(r.dumps[0]), cannot_open_rows) << name;
        EXPECT_EQ(page_of(r.dumps[1]), closing_rows) << name;
    }
}

TEST(TalvoLoad, FileWithoutReadPermissionCannotBeOpened)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop reads for root";
    const std::string path = make_file("a\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const run_result r = run_program("talvo", {"-V0", path}, "Esc");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error_output, "talvo: " + path + ": Permission denied\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(page_of(r.dumps[0]), cannot_open_rows);
}

TEST(TalvoLoad, MoreThan65535LineEndsCountOnUnsigned)
{
    // Line i reads i; End shows the last five and the status row names the
    // line on text row 1, past both the signed and the unsigned 16-bit range.
    const run_result r = run_program("talvo", {"-V0", make_file(numbered_lines(70000, "\r\n"))}, "End Up PgUp Esc");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.dumps.size(), 5u);
    EXPECT_EQ(page_of(r.dumps[1]), (std::vector<std::string>{"69996:1", "69996", "69997", "69998", "69999", "70000"}));
    EXPECT_EQ(page_of(r.dumps[2]), (std::vector<std::string>{"69995:1", "69995", "69996", "69997", "69998", "69999"}));
    EXPECT_EQ(page_of(r.dumps[3]), (std::vector<std::string>{"69990:1", "69990", "69991", "69992", "69993", "69994"}));
    EXPECT_EQ(beeps_of(r.last()), 0u);
}

// Limits on the child's memory, set the way a user would (prlimit).
TEST(TalvoMemory, FileLargerThanMemoryIsWarnedAboutThenItsStartShown)
{
    if (sanitized)
        GTEST_SKIP() << "the sanitizers' own mappings exceed a lowered data limit";
    // 32 MiB of lines of 1024 bytes, each starting with its number; the
    // limit leaves room for a few MiB only, so the cut falls inside a line
    // (a piece without a line end) almost always.
    std::string text;
    char number[8];
    for (unsigned i = 1; i <= 32768; ++i) {
        std::snprintf(number, sizeof number, "%06u", i);
        text += number + std::string(1017, 'x') + "\n";
    }
    const run_result r = run_with_data_limit(12, make_file(text), "Esc End Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(page_of(r.dumps[0]), (std::vector<std::string>{"Warning!", "File is", "larger", "than", "memory!", ""}));
    for (const auto& row : read_large_text(r.dumps[0]))
        EXPECT_TRUE(row.trimmed().empty() || row.ink() == colour_class::alert) << row.text;
    EXPECT_EQ(page_of(r.dumps[1]), (std::vector<std::string>{"1:1", "000001xxxx", "000002xxxx", "000003xxxx",
                                                              "000004xxxx", "000005xxxx"}));
    // At the end: the status row names the line on text row 1, and the
    // bottom row is the last line that was loaded.
    const auto end_page = page_of(r.dumps[2]);
    const unsigned top = static_cast<unsigned>(std::stoul(end_page[0]));
    EXPECT_GT(top, 100u);
    EXPECT_LT(top, 32768u - 5u);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%06u", top);
    EXPECT_EQ(end_page[1].substr(0, 6), expected);
    // The bottom line may be cut anywhere, even inside its number; its end
    // shows the end marker.
    std::snprintf(expected, sizeof expected, "%06u", top + 4);
    const std::string bottom = end_page[5];
    const size_t shown = std::min(bottom.find('\n'), bottom.size());
    EXPECT_EQ(bottom.substr(0, shown), (expected + std::string(4, 'x')).substr(0, shown)) << bottom;
}

TEST(TalvoMemory, NoRoomForTheTextIsSaidPlainly)
{
    if (sanitized)
        GTEST_SKIP() << "the sanitizers' own mappings exceed a lowered data limit";
    const std::string file = make_file(numbered_lines(5000));
    const run_result r = run_with_data_limit(3, file, "Esc");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error_output, "talvo: " + file + ": not enough memory\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(page_of(r.dumps[0]), no_memory_rows);
    EXPECT_EQ(page_of(r.dumps[1]), closing_rows);
}

} // namespace
