// Today's text files in the viewer: UTF-8 shown in the PC's characters, each
// character in one cell, with a stand-in or the marker where the PC has no
// glyph; any other file byte for byte, as before. BIGPRINT_TEXT chooses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "talvo_files.h"

namespace {

// The marker: a character with neither a glyph nor a stand-in, and each
// byte of a broken sequence.
const std::string marker = "\x04";

// A file whose last line starts before bytes ahead of the end of the host's
// first read (131,072 bytes): filler lines, then line.
std::string across_a_read(size_t before, const std::string& line)
{
    std::string text = "start\n";
    const size_t read_size = 128 * 1024;
    while (text.size() < read_size - before - 100)
        text += std::string(79, '.') + "\n";
    text += std::string(read_size - before - text.size() - 1, '-') + "\n";
    return text + line + "\n";
}

struct text_case {
    const char* name;
    std::string bytes;
    const char* setting;            // BIGPRINT_TEXT; nullptr: not set
    std::string keys;               // before the page read, then Esc
    std::vector<std::string> page;  // the text rows of that page
};

void PrintTo(const text_case& c, std::ostream* os) { *os << c.name; }

class TalvoText : public testing::TestWithParam<text_case> {};

TEST_P(TalvoText, Page)
{
    const text_case& c = GetParam();
    std::map<std::string, std::string> env;
    if (c.setting != nullptr)
        env["BIGPRINT_TEXT"] = c.setting;
    const run_result r = run_program("talvo", {"-V0", make_file(c.bytes)}, c.keys + " Esc", env);
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 2u);
    std::vector<std::string> page = page_of(r.dumps[r.dumps.size() - 2]);
    page.erase(page.begin()); // the status row
    EXPECT_EQ(page, c.page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TalvoText,
    testing::Values(
        // UTF-8: each character as its glyph.
        text_case{"Accents", "Gr\xc3\xb6\xc3\x9f" "e\r\nna\xc3\xafve\r\n\xc3\xa9\xc3\xa0\xc3\xa7\xc3\xb1\xc3\x85\r\n", nullptr, "",
                  {"Gr\x94\xe1" "e", "na\x8bve", "\x82\x85\x87\xa4\x8f", "\n", ""}},
        text_case{"SignsAndGreek",
                  "\xc2\xa3\xc2\xa5\xc2\xb0\xc2\xb1\xc2\xb2\xc2\xb7\xc3\xb7\n"
                  "\xce\xb1\xce\x93\xcf\x80\xce\xa3\xcf\x83\xce\xa9\xce\xb4\n",
                  nullptr, "", {"\x9c\x9d\xf8\xf1\xfd\xfa\xf6", "\xe0\xe2\xe3\xe4\xe5\xea\xeb", "\n", "", ""}},
        text_case{"BoxLinesShadesAndBlocks",
                  "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n"
                  "\xe2\x94\x94\xe2\x94\x80\xe2\x94\x98\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d\n"
                  "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88\xe2\x96\x80\xe2\x96\x84\n",
                  nullptr, "", {"\xda\xc4\xbf\xc9\xcd\xbb", "\xc0\xc4\xd9\xc8\xcd\xbc", "\xb0\xb1\xb2\xdb\xdf\xdc", "\n", ""}},
        // Characters the PC lacks: a stand-in from the one table, else the
        // marker; what takes no room (a combining accent, a byte order mark)
        // is left out.
        text_case{"StandIns",
                  "\xe2\x80\x9cHi\xe2\x80\x9d \xe2\x80\x94\n\xe2\x80\x98it\xe2\x80\x99s\xe2\x80\xa6\n"
                  "80\xc3\x97" "25\xc2\xa0\xe2\x82\xac\n",
                  nullptr, "", {"\"Hi\" -", "'it's...", "80x25 EUR", "\n", ""}},
        text_case{"NoFormAtAll", "\xef\xbb\xbfsnow\xe2\x98\x83\n\xf0\x9f\x98\x80!\ne\xcc\x81t\xc3\xa9\n", nullptr, "",
                  {"snow" + marker, marker + "!", "et\x82", "\n", ""}},
        // The PC's pictures of control codes are glyphs like any other: an
        // arrow does not end the text as a Ctrl-Z would, a note is no CR.
        text_case{"ControlPicturesAreGlyphs", "a\xe2\x86\x92" "b\r\nc\xe2\x99\xaa" "d\r\n\xe2\x97\x8b" "end\r\n", nullptr, "",
                  {"a\x1a" "b", "c\x0d" "d", "\x09" "end", "\n", ""}},
        // Line ends and Ctrl-Z as before; the check stops at the Ctrl-Z.
        text_case{"CtrlZEndsTheTextAndTheCheck", "\xc3\xa9t\xc3\xa9\r\n\x1a\xff\xfe\n", nullptr, "", {"\x82t\x82", "\n", "", "", ""}},
        // Not UTF-8: byte for byte, the valid sequences too.
        text_case{"Latin1ByteForByte", "caf\xe9\nGr\xc3\xb6\n", nullptr, "", {"caf\xe9", "Gr\xc3\xb6", "\n", "", ""}},
        text_case{"BrokenFarOnByteForByte", "Gr\xc3\xb6\n" + across_a_read(0, "x\xc3"), nullptr, "",
                  {"Gr\xc3\xb6", "start", "..........", "..........", ".........."}},
        text_case{"CutAtTheEndByteForByte", "Gr\xc3\xb6\nx\xe2\x80\n", nullptr, "", {"Gr\xc3\xb6", "x\xe2\x80", "\n", "", ""}},
        // A character cut by the end of a read is kept whole.
        text_case{"TwoBytesAcrossARead", across_a_read(1, "\xc3\xbc" "ber"), nullptr, "End",
                  {"..........", "..........", "..........", "----------", "\x81" "ber"}},
        text_case{"ThreeBytesAcrossARead", across_a_read(2, "\xe2\x80\xa6\xe2\x94\x80"), nullptr, "End",
                  {"..........", "..........", "..........", "----------", "...\xc4"}},
        text_case{"FourBytesAcrossARead", across_a_read(3, "\xf0\x9f\x98\x80!"), nullptr, "End",
                  {"..........", "..........", "..........", "----------", marker + "!"}},
        // The setting.
        text_case{"Cp437ShowsUtf8ByteForByte", "Gr\xc3\xb6\xc3\x9f" "e\n", "cp437", "", {"Gr\xc3\xb6\xc3\x9f" "e", "\n", "", "", ""}},
        text_case{"Utf8MarksBrokenBytes", "caf\xe9 \xc3\xa9\n\xe2\x80\n", "utf-8", "", {"caf" + marker + " \x82", marker + marker, "\n", "", ""}},
        text_case{"AutoSpelledOut", "\xc3\xa9\n", "auto", "", {"\x82", "\n", "", "", ""}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TalvoText, StandardInputToo)
{
    const std::string file = make_file("Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\x94 \xe2\x94\x80\n");
    const run_result r = run_program("/bin/sh", {"-c", "cat '" + file + "' | '" + program_path("talvo") + "' -V0"}, "Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    EXPECT_EQ(page_of(r.dumps[0]), (std::vector<std::string>{"1:1", "Gr\x94\xe1" "e - \xc4", "\n", "", "", ""}));
}

TEST(TalvoText, BadSettingIsOneLineAndStatus2)
{
    const run_result r = run_program("talvo", {"-V0", make_file("a\n")}, "Esc", {{"BIGPRINT_TEXT", "latin1"}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.error_output, "BIGPRINT_TEXT=latin1: accepted values are auto, utf-8, cp437\n");
    EXPECT_TRUE(r.dumps.empty());
}

// A file larger than memory is taken as UTF-8 when the part that can be
// loaded is: what lies past it (here a broken byte at the very end) is
// never shown, so it decides nothing.
TEST(TalvoText, LargerThanMemoryDecidedByThePartLoaded)
{
    if (sanitized)
        GTEST_SKIP() << "the sanitizers' own mappings exceed a lowered data limit";
    std::string text;
    char number[8];
    for (unsigned i = 1; i <= 32768; ++i) {
        std::snprintf(number, sizeof number, "%06u", i);
        text += number + std::string("\xc3\xa9") + std::string(1015, 'x') + "\n";
    }
    text += "\xff\n";
    const run_result r = run_with_data_limit(12, make_file(text), "Esc Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(page_of(r.dumps[0]), (std::vector<std::string>{"Warning!", "File is", "larger", "than", "memory!", ""}));
    EXPECT_EQ(page_of(r.dumps[1]), (std::vector<std::string>{"1:1", "000001\x82xxx", "000002\x82xxx", "000003\x82xxx",
                                                              "000004\x82xxx", "000005\x82xxx"}));
}

// The README's first command, talvo -V0 README.md: its own "80×25" shows
// with the multiplication sign's stand-in, in one cell.
TEST(TalvoText, ReadmeShowsItsOwnScreenSize)
{
    const std::string readme = std::string(BIGPRINT_SOURCE_DIR) + "/README.md";
    std::ifstream in(readme);
    std::string line;
    unsigned number = 0;
    size_t column = std::string::npos;
    while (std::getline(in, line)) {
        ++number;
        column = line.find("80\xc3\x97" "25");
        if (column != std::string::npos)
            break;
    }
    ASSERT_NE(column, std::string::npos) << "README.md has no 80\xc3\x97" "25";
    // Columns count characters: the bytes before it that start one.
    unsigned cells = 0;
    for (size_t i = 0; i < column; ++i)
        cells += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    std::string keys;
    for (unsigned i = 1; i < number; ++i)
        keys += "Down ";
    for (unsigned i = 0; i < cells; ++i)
        keys += "Right ";
    const run_result r = run_program("talvo", {"-V0", as_argument(readme)}, keys + "Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 2u);
    const std::vector<std::string> page = page_of(r.dumps[r.dumps.size() - 2]);
    EXPECT_EQ(page[0], std::to_string(number) + ":" + std::to_string(cells + 1));
    EXPECT_EQ(page[1].substr(0, 6), "80x25" + line.substr(column + 6, 1));
}

} // namespace
