// The host's DOS find services as a DOS program meets them: find first and
// find next through the DTA, attribute masks, paths and patterns, and file
// times packed into the range DOS stores.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dos/dos_find.h"
#include "dos/dos_names.h"
#include "machine_fixture.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

TEST(DosFileTimes, PackedTimesHeldToTheRangeDosStores)
{
    setenv("TZ", "EST5", 1);
    tzset();
    struct time_case {
        int64_t utc;
        uint16_t date, time;
    };
    for (const time_case& c : {
             time_case{0, 0x0021, 0x0000},                       // 1970: 1 January 1980 00:00
             time_case{315532800 + 5 * 3600 - 1, 0x0021, 0x0000}, // one second before 1980 here
             time_case{315532800 + 5 * 3600 + 2, 0x0021, 0x0001}, // 1 January 1980 00:00:02 here
             time_case{315532800, 0x0021, 0x0000},                // 1980 in UTC, 1979 here
             time_case{1057363199 + 5 * 3600, 0x2EE4, 0xBF7D},    // 2003-07-04 23:59:59 here
             time_case{4354819199 + 5 * 3600, 0xFF9F, 0xBF7D},   // 2107-12-31 23:59:59 here
             time_case{4354819200 + 5 * 3600, 0xFF9F, 0xBF7D},   // 2108: the last moment DOS holds
         }) {
        uint16_t date = 1;
        uint16_t time = 1;
        dos_pack_time(c.utc, date, time);
        EXPECT_EQ(date, c.date) << c.utc;
        EXPECT_EQ(time, c.time) << c.utc;
    }
    unsetenv("TZ");
    tzset();
}

// What find first and find next return, as the DTA shows it.
struct found {
    std::string name;
    uint8_t attribute;
    uint32_t size;
    bool operator==(const found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const found& f)
{
    return os << f.name << ":" << std::hex << unsigned{f.attribute} << std::dec << ":" << f.size;
}

std::vector<found> find_all(const std::string& pattern, uint16_t mask)
{
    uint8_t dta[FIND_RECORD_SIZE] = {};
    std::vector<found> all;
    pc_dos_set_dta(dta);
    for (bool more = pc_dos_find_first(pattern.c_str(), mask); more; more = pc_dos_find_next()) {
        const uint32_t size = uint32_t{dta[FIND_SIZE]} | uint32_t{dta[FIND_SIZE + 1]} << 8 |
                              uint32_t{dta[FIND_SIZE + 2]} << 16 | uint32_t{dta[FIND_SIZE + 3]} << 24;
        all.push_back({reinterpret_cast<const char*>(dta + FIND_NAME), dta[FIND_ATTRIBUTE], size});
    }
    return all;
}

class DosFind : public testing::Test {
protected:
    void SetUp() override
    {
        power_on(adapter_setting::ega);
        dir_ = make_temp_dir("mexa-find");
        fs::create_directory(dir_ + "/sub");
        fs::create_directory(dir_ + "/long directory");
        std::ofstream(dir_ + "/long directory/inside.txt") << "x";
        std::ofstream(dir_ + "/plain.txt") << "12345";
        std::ofstream(dir_ + "/.hidden") << "ab";
        std::ofstream(dir_ + "/locked.txt") << "";
        fs::permissions(dir_ + "/locked.txt", fs::perms::owner_read | fs::perms::group_read);
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    // The entries in the directory's own order, dot entries first.
    std::vector<found> in_directory_order(const std::vector<found>& wanted)
    {
        std::vector<found> ordered;
        for (const found& f : wanted) {
            if (f.name == "." || f.name == "..")
                ordered.push_back(f);
        }
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const auto names = dos_names_of({entry.path().filename().string()});
            for (const found& f : wanted) {
                if (f.name == names.begin()->second)
                    ordered.push_back(f);
            }
        }
        return ordered;
    }

    std::string dir_;
};

TEST_F(DosFind, AttributeMaskChoosesHiddenAndDirectories)
{
    const bool root = geteuid() == 0; // root may write every file: nothing reads as read-only
    const found plain = {"PLAIN.TXT", 0x00, 5};
    const found locked = {"LOCKED.TXT", static_cast<uint8_t>(root ? 0x00 : 0x01), 0};
    const found hidden = {"HIDDEN~1", 0x02, 2};
    const found dot = {".", 0x10, 0};
    const found dotdot = {"..", 0x10, 0};
    const found sub = {"SUB", 0x10, 0};
    const found long_dir = {"LONGDI~1", 0x10, 0};
    struct mask_case {
        uint16_t mask;
        std::vector<found> wanted;
    };
    for (const mask_case& c : {
             mask_case{0x00, {plain, locked}},
             mask_case{0x01, {plain, locked}}, // read-only in the mask is ignored
             mask_case{0x02, {plain, locked, hidden}},
             mask_case{0x10, {dot, dotdot, plain, locked, sub, long_dir}},
             mask_case{0x17, {dot, dotdot, plain, locked, hidden, sub, long_dir}},
             mask_case{0x08, {}}, // the volume label alone: there is none
         }) {
        EXPECT_EQ(find_all(dir_ + "/*.*", c.mask), in_directory_order(c.wanted)) << "mask " << c.mask;
    }
}

TEST_F(DosFind, PathsAndPatterns)
{
    std::ofstream(dir_ + "/sub/one.c") << "1";
    std::ofstream(dir_ + "/sub/two.h") << "22";
    const std::vector<found> sub_c = {{"ONE.C", 0x00, 1}};
    struct path_case {
        std::string pattern;
        std::vector<found> wanted;
    };
    for (const path_case& c : {
             path_case{dir_ + "/sub/*.C", sub_c},
             path_case{dir_ + "\\sub\\*.c", sub_c},           // DOS separators
             path_case{dir_ + "/SUB/*.C", sub_c},             // a directory by its DOS name
             path_case{dir_ + "/LONGDI~1/*.TXT", {{"INSIDE.TXT", 0x00, 1}}}, // ... or its alias
             path_case{dir_ + "//sub/./*.c", sub_c},
             path_case{dir_ + "/sub/*", {}},                  // no extension field: neither file
             path_case{dir_ + "/nosuch/*.*", {}},             // a path that does not exist
             path_case{dir_ + "/sub/", {}},                   // no name to match
             path_case{"C:*.*", {}},                          // a drive names nothing here
             path_case{"A:\\", {}},
         }) {
        EXPECT_EQ(find_all(c.pattern, 0x07), c.wanted) << c.pattern;
    }
    // The root has no dot entries.
    for (const found& f : find_all("/*.*", 0x17)) {
        EXPECT_NE(f.name, ".");
        EXPECT_NE(f.name, "..");
    }
    EXPECT_FALSE(find_all("\\*.*", 0x17).empty());
}

TEST_F(DosFind, UnreadableDirectoryFindsNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    fs::permissions(dir_ + "/sub", fs::perms::none);
    EXPECT_TRUE(find_all(dir_ + "/sub/*.*", 0x17).empty());
    fs::permissions(dir_ + "/sub", fs::perms::owner_all);
}

TEST_F(DosFind, SizesAboveTheLargestDosSizeAreHeldThere)
{
    const std::string path = dir_ + "/sub/huge.bin";
    std::ofstream(path).close();
    ASSERT_EQ(truncate(path.c_str(), off_t{3} << 30), 0); // sparse: 3 GiB
    EXPECT_EQ(find_all(dir_ + "/sub/HUGE.BIN", 0), (std::vector<found>{{"HUGE.BIN", 0x00, 0x7FFFFFFF}}));
}

// The directory changes between find first and find next, as when another
// program works in it while the lister reads it: the entries found are
// those read at find first and still there; none is found twice or made
// up, and a directory gone ends the search.
TEST_F(DosFind, ADirectoryChangedBetweenFindFirstAndFindNext)
{
    const std::string sub = dir_ + "/sub";
    struct change_case {
        const char* name;
        std::function<void()> change;
    };
    const change_case cases[] = {
        {"entries removed", [&] { fs::remove(sub + "/b.txt"); fs::remove(sub + "/d.txt"); }},
        {"entries added", [&] { std::ofstream(sub + "/new.txt") << "new"; }},
        {"a file made a directory", [&] { fs::remove(sub + "/c.txt"); fs::create_directory(sub + "/c.txt"); }},
        {"the directory removed", [&] { fs::remove_all(sub); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sub);
        fs::create_directory(sub);
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            std::ofstream(sub + "/" + name) << name;
        const std::vector<found> before = find_all(sub + "/*.*", 0);
        ASSERT_EQ(before.size(), 5u);

        uint8_t dta[FIND_RECORD_SIZE] = {};
        pc_dos_set_dta(dta);
        ASSERT_TRUE(pc_dos_find_first((sub + "/*.*").c_str(), 0));
        std::vector<std::string> seen = {reinterpret_cast<const char*>(dta + FIND_NAME)};
        c.change();
        while (pc_dos_find_next())
            seen.push_back(reinterpret_cast<const char*>(dta + FIND_NAME));

        // What was there at find first, in its order, less what is no
        // longer a file now.
        std::vector<std::string> wanted = {before[0].name};
        for (size_t i = 1; i < before.size(); ++i) {
            std::string host = before[i].name;
            std::transform(host.begin(), host.end(), host.begin(), [](unsigned char ch) { return std::tolower(ch); });
            if (fs::is_regular_file(sub + "/" + host))
                wanted.push_back(before[i].name);
        }
        EXPECT_EQ(seen, wanted);
    }
}

} // namespace
