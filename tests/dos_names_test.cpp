// The names DOS sees of the host's files: wildcards matched field by field,
// short names in upper case with aliases for the rest.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_names.h"

namespace {

struct wildcard_case {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosNames, WildcardsFollowTheKernelsFieldRule)
{
    for (const wildcard_case& c : {
             wildcard_case{"*.*", "FOO", true},
             wildcard_case{"*.*", "FOO.TXT", true},
             wildcard_case{"*.*", ".", true},
             wildcard_case{"*.*", "..", true},
             wildcard_case{"*", "FOO", true},
             wildcard_case{"*", "FOO.TXT", false}, // no dot: a blank extension field
             wildcard_case{"A?.TXT", "A.TXT", true}, // "?" matches the padding
             wildcard_case{"A?.TXT", "AB.TXT", true},
             wildcard_case{"A?.TXT", "ABC.TXT", false},
             wildcard_case{"*.T?", "X.T", true},
             wildcard_case{"*.T?", "X.TXT", false},
             wildcard_case{"*.txt", "README.TXT", true}, // compared in upper case
             wildcard_case{"JUN.WK?", "JUN.WK1", true},
             wildcard_case{"JUN.WK?", "JUNE.WK1", false},
             wildcard_case{"A*B.C", "AXX.C", true}, // "*" fills its field; the B is never looked at
             wildcard_case{"LONGFILENAME.TXT", "LONGFILE.TXT", true}, // fields cut at 8 and 3
             wildcard_case{"?", ".", true},
             wildcard_case{".", "..", false},
             wildcard_case{"*.", "FOO", true},
             wildcard_case{"*.", "FOO.C", false},
         }) {
        EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

TEST(DosNames, ShortNamesInUpperCaseAndAliasesForTheRest)
{
    const std::vector<std::string> host = {
        "readme.txt", "README.TXT", "Long File Name.text", "Long File Name2.text", ".bashrc", "a+b.c",
        "h\xc3\xa9llo.txt", "archive.tar.gz", "x.jpeg", "LONGFI~3.TEX", "name.", "$ok{1}.!#", "NINECHARS",
    };
    const std::map<std::string, std::string> expected = {
        {"README.TXT", "README.TXT"},       // a short name keeps its name ...
        {"readme.txt", "README~1.TXT"},     // ... and the second of the same name gets an alias
        {"Long File Name.text", "LONGFI~1.TEX"},
        {"Long File Name2.text", "LONGFI~2.TEX"},
        {"LONGFI~3.TEX", "LONGFI~3.TEX"},   // a short name that looks like an alias stays
        {".bashrc", "BASHRC~1"},            // a dot-file without its dot
        {"a+b.c", "A_B~1.C"},               // characters DOS does not allow
        {"h\xc3\xa9llo.txt", "H_LLO~1.TXT"}, // one "_" for a character of two bytes
        {"archive.tar.gz", "ARCHIV~1.GZ"},  // the extension after the last dot
        {"x.jpeg", "X~1.JPE"},
        {"name.", "NAME~1"},
        {"$ok{1}.!#", "$OK{1}.!#"},
        {"NINECHARS", "NINECH~1"},
    };
    EXPECT_EQ(dos_names_of(host), expected);
    // The same directory in any order gives the same names.
    std::vector<std::string> reversed(host.rbegin(), host.rend());
    EXPECT_EQ(dos_names_of(reversed), expected);
    // An alias never takes a name already there as it is.
    EXPECT_EQ(dos_names_of({"LONGFI~1.TEX", "Long File Name.text"}).at("Long File Name.text"), "LONGFI~2.TEX");
}

TEST(DosNames, ManyAliasesOfOneStartStayUnique)
{
    // From the tenth on, the number takes one more character of the base.
    std::vector<std::string> host;
    for (int i = 0; i < 120; ++i)
        host.push_back("Long File Name " + std::to_string(1000 + i) + ".text");
    host.push_back("LONGF~10.TEX");
    const auto names = dos_names_of(host);
    std::set<std::string> seen;
    for (const auto& [h, dos] : names)
        EXPECT_TRUE(seen.insert(dos).second) << dos;
    EXPECT_EQ(names.at("Long File Name 1000.text"), "LONGFI~1.TEX");
    EXPECT_EQ(names.at("Long File Name 1008.text"), "LONGFI~9.TEX");
    EXPECT_EQ(names.at("Long File Name 1009.text"), "LONGF~11.TEX"); // ~10 is there as it is
    EXPECT_EQ(names.at("Long File Name 1119.text"), "LONG~121.TEX");
}

} // namespace
