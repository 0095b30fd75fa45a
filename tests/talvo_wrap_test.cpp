// Wrapped lines, read back as the reader sees them: -W and F8, the rows of
// long lines with the continuation mark, the moves by rows, zoom changes,
// and walks of keys checked screen by screen against a small wrapper of
// its own. On the EGA at 80 by 25 a row holds 10 characters at level 0
// (five text rows) and 20 at level 1 (ten text rows).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "talvo_files.h"

namespace {

using page = std::vector<std::string>;

const std::string M = "\x10"; // the continuation mark in a row's last cell

// ---- The reference wrapper ---------------------------------------------------

struct ref_row {
    std::string text;
    bool continued;
    unsigned line;
    unsigned column; // from 0
};

// The rows of one line: a rest that fits the width is the last row; a
// longer rest gives a continued row of at most width - 1 characters, ending
// after its last blank past the first character, or cut.
void wrap_line(const std::string& line, unsigned number, unsigned width, std::vector<ref_row>& rows)
{
    size_t s = 0;
    for (;;) {
        if (line.size() - s <= width) {
            rows.push_back({line.substr(s), false, number, static_cast<unsigned>(s)});
            return;
        }
        size_t length = width - 1;
        for (size_t b = width - 2; b >= 1; --b) {
            if (line[s + b] == ' ') {
                length = b + 1;
                break;
            }
        }
        rows.push_back({line.substr(s, length), true, number, static_cast<unsigned>(s)});
        s += length;
    }
}

// Geometry of the zoom levels on the EGA at 80 by 25.
struct level_geometry {
    unsigned width;
    unsigned rows;
};
const level_geometry levels[5] = {{10, 5}, {20, 10}, {26, 11}, {40, 10}, {53, 12}};

// The viewer as the walks expect it. The text has LF line ends and no NUL.
struct wrap_model {
    std::vector<std::string> lines; // as the viewer shows them, then the rows past the end
    unsigned last_line = 0;
    unsigned level = 0;
    bool wrapped = true;
    unsigned top_line = 0;
    unsigned top_column = 0;
    unsigned beeps = 0;

    wrap_model(const std::string& text, unsigned start_level) : level(start_level)
    {
        size_t from = 0;
        for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        if (from < text.size() || text.empty())
            lines.push_back(text.substr(from) + "\n"); // the end marker ends an open last line
        else
            lines.push_back("\n"); // the end marker's own line
        last_line = static_cast<unsigned>(text.empty() || from < text.size() ? lines.size() - 1 : lines.size() - 2);
        lines.resize(lines.size() + 60);
    }

    unsigned width() const { return levels[level].width; }
    unsigned rows() const { return levels[level].rows; }

    std::vector<ref_row> all_rows() const
    {
        std::vector<ref_row> out;
        for (unsigned i = 0; i < lines.size(); ++i)
            wrap_line(lines[i], i, width(), out);
        return out;
    }

    // The row holding column c of line l.
    static unsigned row_holding(const std::vector<ref_row>& all, unsigned l, unsigned c)
    {
        unsigned found = 0;
        for (unsigned i = 0; i < all.size(); ++i) {
            if (all[i].line == l && all[i].column <= c)
                found = i;
        }
        return found;
    }

    void key(const std::string& k)
    {
        if (k == "F8") {
            wrapped = !wrapped;
            top_column = 0;
            return;
        }
        if (k == "F2") {
            level = (level + 1) % 5;
            if (wrapped)
                top_column = all_rows()[row_holding(all_rows(), top_line, top_column)].column;
            return;
        }
        const std::vector<ref_row> all = all_rows();
        const unsigned t = row_holding(all, top_line, top_column);
        unsigned last = 0;
        for (unsigned i = 0; i < all.size(); ++i) {
            if (all[i].line == last_line)
                last = i;
        }
        const unsigned n = rows();
        const bool end_on_page = last < t + n;
        unsigned to = t;
        bool moved = false;
        if (k == "Down" && !end_on_page)
            to = t + 1, moved = true;
        else if (k == "Up" && t != 0)
            to = t - 1, moved = true;
        else if (k == "PgDn" && !end_on_page)
            to = t + std::min(n, last - t - n + 1), moved = true;
        else if (k == "PgUp" && t != 0)
            to = t > n ? t - n : 0, moved = true;
        else if (k == "Home" && t != 0)
            to = 0, moved = true;
        else if (k == "End" && !end_on_page)
            to = last - n + 1, moved = true;
        if (!moved)
            ++beeps;
        top_line = all[to].line;
        top_column = all[to].column;
    }

    page shown() const
    {
        page out{std::to_string(top_line + 1) + ":" + std::to_string(top_column + 1)};
        if (!wrapped) {
            for (unsigned i = 0; i < rows(); ++i)
                out.push_back(trimmed(lines[top_line + i].substr(0, width())));
            return out;
        }
        const std::vector<ref_row> all = all_rows();
        const unsigned t = row_holding(all, top_line, top_column);
        for (unsigned i = 0; i < rows(); ++i) {
            const ref_row& r = all[t + i];
            out.push_back(r.continued ? r.text + std::string(width() - 1 - r.text.size(), ' ') + M : trimmed(r.text));
        }
        return out;
    }

    static std::string trimmed(std::string s)
    {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

// The same text for every walk: prose, and the lines that test the breaks.
const std::string reference_text =
    "Reading at the largest print means ten letters a row, so every line of a letter runs far past the edge.\n"
    "\n"
    "Short line.\n"
    "0123456789\n"
    "abcdefgh ijk\n"
    "abcdefghi jkl\n"
    "                    \n"
    "tab\there, then words enough to take a few rows at any width at all.\n" +
    std::string(130, 'w') + "\n"
    "The quick brown fox jumps over the lazy dog; the dog sleeps on in the sun.\n"
    "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m\n"
    "x\n"
    "Twenty characters..\n"
    "Nineteen characters\n"
    "Many readers with low vision read prose a line at a time, and a line that does not fit "
    "the screen is a line they cannot read without scrolling it sideways, row by row, "
    "which is slow and easy to get lost in.\n"
    "y\n"
    "z\n"
    "The last line, a little longer than one row at the largest print.\n";

std::vector<std::string> split_keys(const std::string& keys)
{
    std::vector<std::string> out;
    std::istringstream in(keys);
    for (std::string k; in >> k;)
        out.push_back(k);
    return out;
}

// Runs the viewer on text with the keys and checks every screen it shows
// against the model.
void check_walk(const std::string& text, unsigned level, const std::vector<std::string>& args,
                const std::string& keys, bool start_wrapped = true)
{
    std::vector<std::string> argv{"-V" + std::to_string(level)};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(make_file(text));
    const run_result r = run_program("talvo", argv, keys + " Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    const std::vector<std::string> list = split_keys(keys);
    ASSERT_EQ(r.dumps.size(), list.size() + 2);
    wrap_model model(text, level);
    model.wrapped = start_wrapped;
    for (size_t k = 0; k <= list.size(); ++k) {
        if (k != 0)
            model.key(list[k - 1]);
        std::string after;
        for (size_t i = k >= 6 ? k - 6 : 0; i < k; ++i)
            after += list[i] + " ";
        ASSERT_EQ(page_of(r.dumps[k]), model.shown()) << "after key " << k << " (... " << after << ")";
        ASSERT_EQ(beeps_of(r.dumps[k]), model.beeps) << "after key " << k << " (... " << after << ")";
    }
}

// ---- Pages as the reader sees them -------------------------------------------

struct wrap_case {
    const char* name;
    std::string text;
    std::vector<std::string> args; // before the file; the level first
    std::string keys;              // followed by Esc
    page shown;                    // the page when Esc is read
    unsigned beeps;
};

void PrintTo(const wrap_case& c, std::ostream* os) { *os << c.name; }

class TalvoWrap : public testing::TestWithParam<wrap_case> {};

TEST_P(TalvoWrap, PageAfterTheKeys)
{
    const wrap_case& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back(make_file(c.text));
    const run_result r = run_program("talvo", args, c.keys + " Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 2u);
    const screen_dump& at_esc = r.dumps[r.dumps.size() - 2];
    EXPECT_EQ(page_of(at_esc), c.shown);
    EXPECT_EQ(beeps_of(at_esc), c.beeps);
    EXPECT_EQ(page_of(r.last()), closing_rows);
}

const std::string fox = "The quick brown fox jumps over the lazy dog\n";
const std::string word_1023 = std::string(1023, 'x') + "\n";
const std::string nine_x = "xxxxxxxxx" + M;

std::string numbered_long_lines(unsigned n)
{
    std::string text;
    for (unsigned i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + " goes on\n"; // two rows at 10, one at 20
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoWrap,
    testing::Values(
        // The breaks, at 10 and at 20 characters a row.
        wrap_case{"BreaksAfterTheLastBlankThatFits10", fox, {"-V0", "-W"}, "",
                  {"1:1", "The      " + M, "quick    " + M, "brown    " + M, "fox      " + M, "jumps    " + M}, 0},
        wrap_case{"BreaksAfterTheLastBlankThatFits20", fox, {"-V1", "-W"}, "",
                  {"1:1", "The quick brown    " + M, "fox jumps over the " + M, "lazy dog", "\n", "", "", "", "", "", ""},
                  0},
        wrap_case{"SlashWAndDownToTheSecondRow", fox, {"-V0", "/w"}, "Down Down",
                  {"1:11", "brown    " + M, "fox      " + M, "jumps    " + M, "over the " + M, "lazy dog"}, 0},
        wrap_case{"F8SwitchesOnAtRowOne", fox, {"-V0"}, "F8",
                  {"1:1", "The      " + M, "quick    " + M, "brown    " + M, "fox      " + M, "jumps    " + M}, 0},
        // Edge cases.
        wrap_case{"EmptyFileEveryMoveBeeps", "", {"-V0", "-W"}, "Down Up PgDn PgUp End Home Right",
                  {"1:1", "\n", "", "", "", ""}, 7},
        wrap_case{"ALineOfExactlyTheRowWidthHasNoMark", "0123456789\nab\n", {"-V0", "-W"}, "",
                  {"1:1", "0123456789", "ab", "\n", "", ""}, 0},
        wrap_case{"OneCharacterMoreIsCut", "0123456789a\nab\n", {"-V0", "-W"}, "",
                  {"1:1", "012345678" + M, "9a", "ab", "\n", ""}, 0},
        wrap_case{"ABlankEndingTheRowStaysOnIt", "abcdefgh ijk\n", {"-V0", "-W"}, "",
                  {"1:1", "abcdefgh " + M, "ijk", "\n", "", ""}, 0},
        wrap_case{"ABlankInTheMarksCellStartsTheNextRow", "abcdefghi jkl\n1\n2\n3\n4\n", {"-V0", "-W"}, "Down",
                  {"1:10", " jkl", "1", "2", "3", "4"}, 0},
        wrap_case{"OnlyBlanks", std::string(20, ' ') + "\n1\n2\n3\n", {"-V0", "-W"}, "Down",
                  {"1:10", "         " + M, "", "1", "2", "3"}, 0},
        wrap_case{"AWordOf1023CharactersEnd", word_1023, {"-V0", "-W"}, "End",
                  {"1:982", nine_x, nine_x, nine_x, nine_x, "xxxxxx"}, 0},
        wrap_case{"AWordOf1023CharactersEndUpHome", word_1023, {"-V0", "-W"}, "End Up Up Home",
                  {"1:1", nine_x, nine_x, nine_x, nine_x, nine_x}, 0},
        wrap_case{"LastLineWithoutLineEnd", "1\n2\n3\n4\nabcdefghijklm", {"-V0", "-W"}, "Down Down",
                  {"2:1", "2", "3", "4", "abcdefghi" + M, "jklm\n"}, 1},
        wrap_case{"EndOfTextGlyphBelowTheLastRow", "ab cd ef gh\n", {"-V0", "-W"}, "",
                  {"1:1", "ab cd ef " + M, "gh", "\n", "", ""}, 0},
        wrap_case{"NulEndsALineLikeALineEnd", std::string("x\nab\0cd\nef ghijk lmn\n", 21), {"-V0", "-W"}, "",
                  {"1:1", "x", "ab", "cd\nef    " + M, "ghijk    " + M, "lmn\n\n"}, 0},
        // Moves by rows and pages; the ends beep as they do for lines.
        wrap_case{"DownStopsWithTheLastRowAtTheBottom", numbered_long_lines(3), {"-V0", "-W"}, "Down Down",
                  {"1:8", "goes on", "line 2   " + M, "goes on", "line 3   " + M, "goes on"}, 1},
        wrap_case{"PgDnTurnsAPageOfRows", numbered_long_lines(9), {"-V0", "-W"}, "PgDn",
                  {"3:8", "goes on", "line 4   " + M, "goes on", "line 5   " + M, "goes on"}, 0},
        wrap_case{"PgDnAtTheEndMovesWhatIsLeft", numbered_long_lines(4), {"-V0", "-W"}, "PgDn PgDn",
                  {"2:8", "goes on", "line 3   " + M, "goes on", "line 4   " + M, "goes on"}, 1},
        wrap_case{"PgUpBackToTheTop", numbered_long_lines(9), {"-V0", "-W"}, "PgDn Down PgUp PgUp PgUp",
                  {"1:1", "line 1   " + M, "goes on", "line 2   " + M, "goes on", "line 3   " + M}, 1},
        wrap_case{"EndOnAPageThatHoldsItAllBeeps", numbered_long_lines(9), {"-V1", "-W"}, "End",
                  {"1:1", "line 1 goes on", "line 2 goes on", "line 3 goes on", "line 4 goes on", "line 5 goes on",
                   "line 6 goes on", "line 7 goes on", "line 8 goes on", "line 9 goes on", "\n"},
                  1},
        wrap_case{"EndPutsTheLastRowAtTheBottom", numbered_long_lines(9), {"-V0", "-W"}, "End Home End",
                  {"7:8", "goes on", "line 8   " + M, "goes on", "line 9   " + M, "goes on"}, 0},
        // The column keys beep and move nothing.
        wrap_case{"ColumnKeysBeep", fox, {"-V0", "-W"}, "Down Left Right Tab ShiftTab F3 F4 F5 F6",
                  {"1:5", "quick    " + M, "brown    " + M, "fox      " + M, "jumps    " + M, "over the " + M}, 8},
        // Switching wrapping on in the middle of a long line keeps its
        // left character on row 1; off returns to the line at column 1.
        wrap_case{"OnInTheMiddleOfALongLine", fox, {"-V0"}, "Tab F8",
                  {"1:11", "brown    " + M, "fox      " + M, "jumps    " + M, "over the " + M, "lazy dog"}, 0},
        wrap_case{"OnPastTheEndOfTheLineTakesItsLastRow", "abc def ghi jkl\nx\n", {"-V0"}, "Tab Tab F8",
                  {"1:9", "ghi jkl", "x", "\n", "", ""}, 0},
        wrap_case{"OffReturnsToTheLineAtColumnOne", fox + "second\n", {"-V0", "-W"}, "Down Down Down F8",
                  {"1:1", "The quick", "second", "\n", "", ""}, 0},
        wrap_case{"OffThenColumnKeysWorkAgain", fox, {"-V0", "-W"}, "F8 Tab", {"1:11", "brown fox", "", "", "", ""}, 0},
        // F2 wraps again at the new width; row 1 keeps its text.
        wrap_case{"ZoomKeepsRowOnesText", fox + "a\nb\n", {"-V0", "-W"}, "Down Down Down F2",
                  {"1:17", "fox jumps over the " + M, "lazy dog", "a", "b", "\n", "", "", "", "", ""}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TalvoWrap, TheMarkIsInTheHelpColour)
{
    for (const char* level : {"-V0", "-V3"}) {
        const run_result r = run_program("talvo", {level, "-W", make_file(std::string(100, 'x') + "\n")}, "Esc");
        ASSERT_EQ(r.status, 0) << r.error_output;
        const std::vector<large_row> rows = read_large_text(r.dumps[0]);
        ASSERT_GE(rows.size(), 3u);
        for (unsigned i = 1; i <= 2; ++i) {
            const large_row& row = rows[i];
            ASSERT_EQ(row.text.back(), '\x10') << level << " row " << i;
            EXPECT_EQ(row.classes.back(), colour_class::help) << level << " row " << i;
            EXPECT_EQ(row.classes.front(), colour_class::normal) << level << " row " << i;
        }
    }
}

TEST(TalvoWrap, HelpNamesF8WhereThereIsRoom)
{
    struct help_case {
        const char* level;
        std::map<std::string, std::string> env;
        unsigned row;
        const char* text;
    };
    for (const help_case& c : {help_case{"-V1", {}, 7, "F8 Wrap lines"}, help_case{"-V4", {}, 7, "F8 Wrap lines"},
                               help_case{"-V0", {{"BIGPRINT_SCREEN", "80x43"}}, 6, "F8 - WRAP"}}) {
        const run_result r = run_program("talvo", {c.level, make_file(fox)}, "F1 Esc Esc", c.env);
        ASSERT_EQ(r.status, 0) << r.error_output;
        const page help = page_of(r.dumps[1]);
        ASSERT_GT(help.size(), c.row) << c.level;
        EXPECT_EQ(help[c.row], c.text) << c.level;
        EXPECT_EQ(help[1], "F2  - ZOOM") << c.level;
    }
}

TEST(TalvoWrap, AutoPageDownTurnsPagesOfRowsAndStopsAtTheEnd)
{
    // Pages turn at 500, 1000, ... ms; the text has 18 rows at 10 a row, so
    // the third turn reaches the end and the fourth beeps and stops.
    const run_result r =
        run_program("talvo", {"-V0", "-W", "-A500", make_file(numbered_long_lines(9))}, "F7 wait:4000 Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(page_of(r.dumps[1]), (page{"7:8", "goes on", "line 8   " + M, "goes on", "line 9   " + M, "goes on"}));
    EXPECT_EQ(beeps_of(r.dumps[1]), 1u);
}

// The default block's wrap byte ('W') starts the view wrapped.
TEST(TalvoWrap, DefaultBlockWrapByte)
{
    std::ifstream in(program_path("talvo"), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string label("PARM=221500xxxxx\0", 17);
    const size_t at = image.find(label);
    ASSERT_NE(at, std::string::npos);
    image[at + 11] = 'W';
    const std::string path = make_temp_dir("talvo-wrap-parm") + "/talvo";
    {
        std::ofstream out(path, std::ios::binary);
        out << image;
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    const run_result r = run_program(path, {"-V0", make_file(fox)}, "Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    EXPECT_EQ(page_of(r.dumps[0]),
              (page{"1:1", "The      " + M, "quick    " + M, "brown    " + M, "fox      " + M, "jumps    " + M}));
}

// ---- Walks against the model ---------------------------------------------------

// Key sequences that matter, every screen checked.
TEST(TalvoWrapWalk, ZoomAtEveryLevelBackAndForth)
{
    check_walk(reference_text, 0, {"-W"}, "Down Down Down F2 F2 F2 F2 F2 PgDn Down F2 F2 F2 F2 F2 End F2 F2 F2 F2 F2");
    check_walk(reference_text, 1, {"-W"}, "PgDn Down F2 F2 F2 F2 F2 F2 F2 Up Up F2 F2 F2");
}

TEST(TalvoWrapWalk, SwitchingOffAndOn)
{
    check_walk(reference_text, 0, {"-W"}, "PgDn Down F8 F8 PgDn F8 F2 F8 End F8 F8 Up Up F8 F8", true);
}

// Random keys, the same reference text every time, at a fixed seed each.
TEST(TalvoWrapWalk, RandomKeys)
{
    const char* const keys[] = {"Down", "Down", "Down", "Up", "Up", "PgDn", "PgDn", "PgUp",
                                "Home", "End", "F2", "F8 F8", "Left", "Tab"};
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::string walk;
        for (int i = 0; i < 60; ++i)
            walk += std::string(keys[random() % std::size(keys)]) + " ";
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + walk);
        check_walk(reference_text, seed % 2 == 0 ? 1 : 0, {"-W"}, walk);
    }
}

} // namespace
