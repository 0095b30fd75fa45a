// The lister over directories made here: the entries found, their order,
// each entry's rows with the colour of every field, and the paging, read
// back from the headless display's dumps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "machine_fixture.h"
#include "mexa.h"
#include "run_program.h"
#include "screen_reader.h"

namespace fs = std::filesystem;

namespace {

// The lister runs in a time zone five hours behind UTC with no summer time,
// so that the times shown are local times and not the host's.
const std::map<std::string, std::string> time_zone = {{"TZ", "EST5"}};
const long ZONE_SECONDS = 5 * 3600;

struct local_time {
    int year, month, day, hour, minute;
};

void set_time(const std::string& path, local_time t)
{
    std::tm fields {};
    fields.tm_year = t.year - 1900;
    fields.tm_mon = t.month - 1;
    fields.tm_mday = t.day;
    fields.tm_hour = t.hour;
    fields.tm_min = t.minute;
    timespec times[2] = {};
    times[0].tv_sec = times[1].tv_sec = timegm(&fields) + ZONE_SECONDS;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void make_file(const std::string& path, off_t size)
{
    std::ofstream(path).close();
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path; // sparse
}

// One entry of the fixture: the name the host gives it, its size (-1 for
// a directory) and last-write time.
struct fixture_entry {
    const char* host_name;
    off_t size;
    local_time written;
};

const fixture_entry fixture_entries[] = {
    {"A", 0, {1988, 5, 17, 0, 5}},
    {"config.sys", 512, {1991, 2, 3, 12, 30}},
    {"AUTOEXEC.BAT", 9999999, {2003, 7, 4, 23, 59}},
    {"big.dat", 10000000, {1999, 12, 31, 13, 5}},
    {"LETTERS", -1, {1995, 6, 1, 9, 41}},
    {"old.bak", -1, {1993, 3, 3, 3, 3}},
    {"Long File Name.text", 100, {2000, 1, 1, 0, 0}},
    {".hidden", 7, {1990, 10, 10, 10, 10}},
};

// A parent directory holding the fixture directory "dir", the directory
// "five" of five files and whatever a test adds. The two dot entries of
// "dir" ("dir" itself and the parent) are dated 1985, before every entry.
class MexaListing : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        parent_ = make_temp_dir("mexa-listing");
        const std::string dir = parent_ + "/dir";
        fs::create_directory(dir);
        for (const fixture_entry& e : fixture_entries) {
            const std::string path = dir + "/" + e.host_name;
            if (e.size < 0)
                fs::create_directory(path);
            else
                make_file(path, e.size);
            set_time(path, e.written);
        }
        const std::string five = parent_ + "/five";
        fs::create_directory(five);
        for (const char* name : {"F1", "F2", "F3", "F4", "F5"})
            make_file(five + "/" + name, 1);
        set_time(dir, {1985, 1, 1, 0, 0});
        set_time(parent_, {1985, 1, 1, 0, 0});
    }
    static void TearDownTestSuite() { fs::remove_all(parent_); }

    static std::string dir() { return parent_ + "/dir"; }

    static run_result run(const std::vector<std::string>& args, const std::string& keys,
                          std::map<std::string, std::string> env = {})
    {
        env.insert(time_zone.begin(), time_zone.end());
        return run_program("mexa", args, keys, env, dir());
    }

    static std::string parent_;
};

std::string MexaListing::parent_;

const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                               "lives in", "its git", "repository"};

// A large row as expected: its text without the blanks at the right, and
// one letter a cell for the class: n normal, a alert, h help, i info.
struct row_seen {
    std::string text;
    std::string classes;
    bool operator==(const row_seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const row_seen& r)
{
    return os << "\n  [" << r.text << "] " << r.classes;
}

char class_letter(colour_class c)
{
    switch (c) {
    case colour_class::normal: return 'n';
    case colour_class::alert: return 'a';
    case colour_class::help: return 'h';
    case colour_class::info: return 'i';
    case colour_class::bright: return 'b';
    case colour_class::alert_help: return 'x'; // four-colour graphics: alert and help share a colour
    case colour_class::other: return 'o';
    }
    return '?';
}

std::vector<row_seen> rows_seen(const screen_dump& d)
{
    std::vector<row_seen> rows;
    for (const large_row& r : read_large_text(d)) {
        std::string classes;
        for (colour_class c : r.classes)
            classes += class_letter(c);
        rows.push_back({r.trimmed(), classes});
    }
    return rows;
}

const row_seen blank = {"", "nnnnnnnnnn"};
std::vector<row_seen> plain(const std::vector<std::string>& texts)
{
    std::vector<row_seen> rows;
    for (const std::string& t : texts)
        rows.push_back({t, "nnnnnnnnnn"});
    return rows;
}

// The screens of a run: every key wait, then the closing screen.
void expect_screens(const run_result& r, const std::vector<std::vector<row_seen>>& screens)
{
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), screens.size() + 1);
    for (size_t s = 0; s < screens.size(); ++s) {
        EXPECT_EQ(r.dumps[s].get("event"), "key");
        EXPECT_EQ(rows_seen(r.dumps[s]), screens[s]) << "screen " << s + 1;
    }
    EXPECT_EQ(r.last().get("event"), "exit");
    EXPECT_EQ(read_large_lines(r.last()), closing_rows);
}

std::string keys(size_t count)
{
    std::string k;
    for (size_t i = 0; i < count; ++i)
        k += i == 0 ? "Space" : " Space";
    return k;
}

struct sorted_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::vector<row_seen>> screens;
};

void PrintTo(const sorted_case& c, std::ostream* os) { *os << c.name; }

class MexaSorted : public MexaListing, public testing::WithParamInterface<sorted_case> {};

TEST_P(MexaSorted, ScreensInOrderWithTheFieldsInTheirColours)
{
    const sorted_case& c = GetParam();
    expect_screens(run(c.args, keys(c.screens.size())), c.screens);
}

// The fixture as DOS names it: A, CONFIG.SYS, AUTOEXEC.BAT, BIG.DAT, the
// directories LETTERS and OLD (OLD.BAK), LONGFI~1.TEX, and HIDDEN~1 for the
// dot-file. At zoom level 0 a row holds 10 characters and a screen 6 rows.
INSTANTIATE_TEST_SUITE_P(
    Fixture, MexaSorted,
    testing::Values(
        // Size down, then name; two rows kept free for each entry. The dot
        // entries (size 0) fall between HIDDEN~1 and A and take no row.
        sorted_case{"SizeDownNameUp",
                    {"-s+n"},
                    {plain({"BIG.DAT", "AUTOEXEC", ".BAT", "CONFIG.SYS", "LONGFI~1", ".TEX"}),
                     {{"HIDDEN~1", "nnnnnnnnnn"}, {"A", "nnnnnnnnnn"}, {"LETTERS", "nnnnnnnnnn"},
                      {" dir", "nnnnnnnnnn"}, {"OLD dir", "nnnnnnnnnn"}, blank}}},
        // By date, then time, with the size; three rows kept for each.
        sorted_case{"DateTimeWithSize",
                    {"+dt/s"},
                    {{{"A        0", "nnaaaaaaaa"},
                      {"HIDDEN~1", "nnnnnnnnna"},
                      {"      7", "aaaaaaaaaa"},
                      {"CONFIG.SYS", "nnnnnnnnnn"},
                      {"    512", "aaaaaaaaaa"},
                      blank},
                     {{"OLD dir", "nnnnnnnaaa"},
                      {"      0", "aaaaaaaaaa"},
                      {"LETTERS", "nnnnnnnnnn"},
                      {" dir", "nnnnaaaaaa"},
                      {"      0", "aaaaaaaaaa"},
                      blank},
                     {{"BIG.DAT", "nnnnnnnaaa"},
                      {"999999+", "aaaaaaaaaa"},
                      {"LONGFI~1", "nnnnnnnnnn"},
                      {".TEX", "nnnnaaaaaa"},
                      {"    100", "aaaaaaaaaa"},
                      blank},
                     {{"AUTOEXEC", "nnnnnnnnnn"},
                      {".BAT", "nnnnaaaaaa"},
                      {"9999999", "aaaaaaaaaa"},
                      blank, blank, blank}}},
        // Extension, then name: no extension first, then the extensions in
        // byte order, then "dir" after the upper-case ones.
        sorted_case{"ExtensionThenName",
                    {"+en"},
                    {plain({"A", "HIDDEN~1", "AUTOEXEC", ".BAT", "BIG.DAT", ""}),
                     plain({"CONFIG.SYS", "LONGFI~1", ".TEX", "LETTERS", " dir", ""}),
                     plain({"OLD dir", "", "", "", "", ""})}},
        // Size, date and time: five rows kept, one entry a screenful; the
        // times 00:05, 12:30 and 23:59; years 1999, 2000 and 2003 in full, a
        // date filling a whole row.
        sorted_case{"AllFieldsOneEntryAScreen",
                    {"/sdt", "+n"},
                    {{{"A        0", "nnaaaaaaaa"},
                      {"1988-05-17", "hhhhhhhhhh"},
                      {"00:05A", "iiiiiiiiii"},
                      blank, blank, blank},
                     {{"AUTOEXEC", "nnnnnnnnnn"},
                      {".BAT", "nnnnaaaaaa"},
                      {"9999999", "aaaaaaahhh"},
                      {"2003-07-04", "hhhhhhhhhh"},
                      {"11:59P", "iiiiiiiiii"},
                      blank},
                     {{"BIG.DAT", "nnnnnnnaaa"},
                      {"999999+", "aaaaaaahhh"},
                      {"1999-12-31", "hhhhhhhhhh"},
                      {"01:05P", "iiiiiiiiii"},
                      blank, blank},
                     {{"CONFIG.SYS", "nnnnnnnnnn"},
                      {"    512", "aaaaaaahhh"},
                      {"1991-02-03", "hhhhhhhhhh"},
                      {"12:30P", "iiiiiiiiii"},
                      blank, blank},
                     {{"HIDDEN~1", "nnnnnnnnna"},
                      {"      7", "aaaaaaahhh"},
                      {"1990-10-10", "hhhhhhhhhh"},
                      {"10:10A", "iiiiiiiiii"},
                      blank, blank},
                     {{"LETTERS", "nnnnnnnnnn"},
                      {" dir", "nnnnaaaaaa"},
                      {"      0", "aaaaaaahhh"},
                      {"1995-06-01", "hhhhhhhhhh"},
                      {"09:41A", "iiiiiiiiii"},
                      blank},
                     {{"LONGFI~1", "nnnnnnnnnn"},
                      {".TEX", "nnnnaaaaaa"},
                      {"    100", "aaaaaaahhh"},
                      {"2000-01-01", "hhhhhhhhhh"},
                      {"00:00A", "iiiiiiiiii"},
                      blank},
                     {{"OLD dir", "nnnnnnnaaa"},
                      {"      0", "aaaaaaahhh"},
                      {"1993-03-03", "hhhhhhhhhh"},
                      {"03:03A", "iiiiiiiiii"},
                      blank, blank}}},
        // Patterns: the last one counts; one of 70 characters is cut to 64
        // ("./" 31 times and "A*", which matches A alone, where all 70 would
        // also match AUTOEXEC.BAT); a path in the pattern.
        sorted_case{"LastPatternCounts", {"CONFIG.SYS", "+n", "big.*"}, {plain({"BIG.DAT", "", "", "", "", ""})}},
        sorted_case{"PatternCutTo64Characters",
                    {[] {
                         std::string p;
                         for (int i = 0; i < 31; ++i)
                             p += "./";
                         return p + "A*.?????";
                     }()},
                    {plain({"A", "", "", "", "", ""})}},
        sorted_case{"PathInThePattern", {"-n", "../five/*.*"}, {plain({"F5", "F4", "F3", "F2", "F1", ""}),
                                                               plain({"", "", "", "", "", ""})}},
        sorted_case{"NoMatch", {"NOSUCH.*"}, {plain({"", "", "", "", "", ""})}},
        sorted_case{"BareDriveIsNotReady", {"A:"}, {plain({"", "", "", "", "", ""})}},
        // Only the first six sort letters count: name down, then the date
        // ignored among names that all differ.
        sorted_case{"SevenSortLetters", {"-nnnnnn+d/s", "A"}, {{{"A        0", "nnaaaaaaaa"}, blank, blank,
                                                                 blank, blank, blank}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// In the order the directory gives: every entry's rows in turn, the dot
// entries never shown, and no screen holding more than it has room for.
TEST_F(MexaListing, WithoutOptionsInDirectoryOrder)
{
    const std::map<std::string, std::vector<std::string>> rows_of = {
        {"A", {"A"}},
        {"config.sys", {"CONFIG.SYS"}},
        {"AUTOEXEC.BAT", {"AUTOEXEC", ".BAT"}},
        {"big.dat", {"BIG.DAT"}},
        {"LETTERS", {"LETTERS", " dir"}},
        {"old.bak", {"OLD dir"}},
        {"Long File Name.text", {"LONGFI~1", ".TEX"}},
        {".hidden", {"HIDDEN~1"}},
    };
    std::vector<std::string> expected;
    for (const auto& entry : fs::directory_iterator(dir())) {
        const auto& rows = rows_of.at(entry.path().filename().string());
        expected.insert(expected.end(), rows.begin(), rows.end());
    }
    const run_result r = run({}, keys(4));
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 3u);
    std::vector<std::string> shown;
    for (size_t s = 0; s + 1 < r.dumps.size(); ++s) {
        const std::vector<row_seen> rows = rows_seen(r.dumps[s]);
        ASSERT_EQ(rows.size(), 6u);
        for (const row_seen& row : rows) {
            EXPECT_EQ(row.classes, "nnnnnnnnnn") << row.text;
            if (!row.text.empty())
                shown.push_back(row.text);
        }
        // An entry takes at most two rows and two are kept for each, so
        // the last row of a screenful is always free.
        EXPECT_EQ(rows[5].text, "") << "screen " << s + 1;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(read_large_lines(r.last()), closing_rows);
}

// F2 at a page break draws the screenful just shown again from its first
// entry at the next level, then as many more entries as fit there: on the
// EGA level 1 (20 characters, 11 rows) two rows an entry with size, date
// and time lined up.
TEST_F(MexaListing, F2AtAPageBreakDrawsTheSameScreenfulLarger)
{
    const run_result r = run({"+n/sdt"}, "F2 Space Space");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(read_large_lines(r.dumps[0]), (std::vector<std::string>{"A        0", "1988-05-17", "00:05A", "", "", ""}));
    const std::string date_time = "xxxxxxxxxxniiiiiinnn";
    const row_seen empty = {"", std::string(20, 'n')};
    EXPECT_EQ(rows_seen(r.dumps[1]), (std::vector<row_seen>{
                                         {"A                  0", std::string(19, 'n') + "x"},
                                         {"1988-05-17 00:05A", date_time},
                                         {"AUTOEXEC.BAT 9999999", std::string(13, 'n') + "xxxxxxx"},
                                         {"2003-07-04 11:59P", date_time},
                                         {"BIG.DAT      999999+", std::string(13, 'n') + "xxxxxxx"},
                                         {"1999-12-31 01:05P", date_time},
                                         {"CONFIG.SYS       512", std::string(17, 'n') + "xxx"},
                                         {"1991-02-03 12:30P", date_time},
                                         {"HIDDEN~1           7", std::string(19, 'n') + "x"},
                                         {"1990-10-10 10:10A", date_time},
                                         empty,
                                     }));
    EXPECT_EQ(r.dumps[2].get("mode"), r.dumps[1].get("mode"));
    EXPECT_EQ(read_large_lines(r.dumps[2]),
              (std::vector<std::string>{"LETTERS dir        0", "1995-06-01 09:41A", "LONGFI~1.TEX     100",
                                        "2000-01-01 00:00A", "OLD dir            0", "1993-03-03 03:03A", "", "", "",
                                        "", ""}));
    EXPECT_EQ(read_large_lines(r.dumps[3]), closing_rows);
}

// Years are shown whole; on a row of 40 characters size, date and time of
// an entry fit on its one row.
TEST_F(MexaListing, YearsInFullOnOneWideRow)
{
    const std::string years = parent_ + "/years";
    fs::create_directory(years);
    make_file(years + "/notes.txt", 12);
    set_time(years + "/notes.txt", {2026, 12, 13, 14, 30});
    make_file(years + "/old.txt", 2005);
    set_time(years + "/old.txt", {2005, 1, 2, 9, 0});
    const run_result r = run({"/V3", "+n/sdt", "../years/*.*"}, "Space");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0].get("mode"), "14");
    std::vector<std::string> lines = read_large_lines(r.dumps[0]);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "NOTES.TXT         12 2026-12-13 02:30P");
    EXPECT_EQ(lines[1], "OLD.TXT         2005 2005-01-02 09:00A");
    EXPECT_EQ(lines[2], "");
}

// However wide the row, an entry never takes more rows than are kept for
// it: the widest entry (eight-letter name, extension, a size of seven
// digits, a date and a time) laid out at every row width from the 5 of a
// 40-column screen to the 60 of the widest graphics rows, under every
// choice of the fields shown.
TEST(MexaRowsPerEntry, NoEntryTakesMoreRowsThanKept)
{
    entry_table[0] = dir_entry{9999999, static_cast<uint16_t>((2026 - 1980) << 9 | 12 << 5 | 13),
                               static_cast<uint16_t>(23 << 11 | 59 << 5), "AUTOEXEC", "BAT"};
    // The text screen's rows of 10 for the narrow widths, Hercules level 4
    // (60 characters, 21 rows) for the wide ones: the cells stay on screen.
    start_display(adapter_setting::hercules);
    for (int level : {0, 4}) {
        screen_state.zoom_level = static_cast<uint16_t>(level);
        apply_zoom();
        const uint16_t widest = screen_state.row_chars;
        const uint16_t narrowest = level == 0 ? 5 : 11;
        for (uint16_t width = narrowest; width <= widest; ++width) {
            for (uint16_t shown = 0; shown < 8; ++shown) {
                display_flags = field_ext | field_name;
                if (shown & 1)
                    display_flags |= field_size;
                if (shown & 2)
                    display_flags |= field_date;
                if (shown & 4)
                    display_flags |= field_time;
                screen_state.row_chars = width;
                compute_rows_per_entry();
                rows_left = screen_state.screen_rows;
                layout_entry(0);
                const uint16_t used = static_cast<uint16_t>(screen_state.screen_rows - rows_left);
                EXPECT_LE(used, rows_per_entry) << "width " << width << " fields " << display_flags;
                EXPECT_LE(rows_per_entry, screen_state.screen_rows) << "width " << width;
                if (width >= 38) {
                    EXPECT_EQ(rows_per_entry, 1) << "width " << width;
                }
            }
        }
        screen_state.row_chars = widest;
    }
}

TEST_F(MexaListing, EscAtAPageBreakEnds)
{
    const run_result r = run({"-s+n"}, "Esc");
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(read_large_lines(r.dumps[1]), closing_rows);
}

// A 40-column start screen holds rows of 5 large characters: fields longer
// than the row are cut at its end and nothing is drawn beyond the screen.
TEST_F(MexaListing, FortyColumnScreenCutsFieldsAtTheRowsEnd)
{
    const std::map<std::string, std::string> forty = {{"BIGPRINT_ADAPTER", "cga"}, {"BIGPRINT_SCREEN", "40x25"}};
    struct narrow_case {
        std::vector<std::string> args;
        std::vector<std::vector<row_seen>> screens;
    };
    const row_seen none = {"", "nnnnn"};
    for (const narrow_case& c : {
             narrow_case{{"+n/sdt", "AUTOEXEC.BAT"},
                         {{{"AUTOE", "nnnnn"}, {".BAT", "nnnna"}, {"99999", "aaaaa"}, {"2003-", "hhhhh"},
                           {"11:59", "iiiii"}, none}}},
             narrow_case{{"+n", "L*.*"},
                         {{{"LETTE", "nnnnn"}, {" dir", "nnnnn"}, {"LONGF", "nnnnn"}, {".TEX", "nnnnn"}, none,
                           none}}},
         }) {
        const run_result r = run(c.args, keys(c.screens.size()), forty);
        ASSERT_EQ(r.status, 0) << r.error_output;
        ASSERT_EQ(r.dumps.size(), c.screens.size() + 1);
        for (size_t s = 0; s < c.screens.size(); ++s) {
            EXPECT_EQ(r.dumps[s].columns, 40);
            EXPECT_EQ(rows_seen(r.dumps[s]), c.screens[s]) << c.args[0] << " screen " << s + 1;
        }
    }
}

// 1500 entries: the first 1000 DOS gives (the two dot entries among them)
// are stored, sorted and listed.
TEST_F(MexaListing, AThousandOfFifteenHundredEntries)
{
    const std::string many = parent_ + "/many";
    fs::create_directory(many);
    for (int i = 0; i < 1500; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        std::ofstream(many + "/" + name).close();
    }
    std::vector<std::string> expected;
    for (const auto& entry : fs::directory_iterator(many)) {
        if (expected.size() == 998)
            break;
        expected.push_back(entry.path().filename().string());
    }
    std::sort(expected.begin(), expected.end());

    const run_result r = run({"+n", "../many/*.*"}, keys(200));
    ASSERT_EQ(r.status, 0) << r.error_output;
    ASSERT_EQ(r.dumps.size(), 201u); // five a screenful, 998 / 5 rounded up, and the closing screen
    std::vector<std::string> shown;
    for (size_t s = 0; s + 1 < r.dumps.size(); ++s) {
        for (const std::string& line : read_large_lines(r.dumps[s])) {
            if (!line.empty())
                shown.push_back(line);
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(read_large_lines(r.last()), closing_rows);
}

} // namespace
