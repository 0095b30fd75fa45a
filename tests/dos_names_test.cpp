// The names DOS sees of the host's files: wildcards matched field by field,
// short names in upper case with aliases for the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "run_program.h"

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
        {"h\xc3\xa9llo.txt", "H\x90LLO.TXT"}, // a letter code page 437 has, in upper case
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

// Host names in UTF-8 as DOS names in code page 437.
TEST(DosNames, LettersOfCodePage437InNamesAndAliases)
{
    const std::map<std::string, std::string> expected = {
        {"\xc3\x9c" "BER.TXT", "\x9A" "BER.TXT"},         // Ü
        {"Gr\xc3\xb6\xc3\x9f" "e.txt", "GR\x99\xE1" "E.TXT"}, // ö: Ö, ß stays
        {"cr\xc3\xa8me", "CREME"},                      // è has no capital: E, as DOS's table has it
        {"\xce\xb1\xce\xb2", "\xE0_~1"},                // β is not in the code page (α and ß are): an alias
        {"\xe2\x82\xac.txt", "_~1.TXT"},                 // € neither
        {"\xc3\xbc" "berlange Datei.txt", "\x9A" "BERLA~1.TXT"}, // a long name's alias keeps its letters
        {"caf\xe9.txt", "CAF_~1.TXT"},                   // not UTF-8: the byte is no letter
        {"\xe2\x99\xa5.txt", "_~2.TXT"},                 // a picture glyph (heart) is no letter
        {"\xc3\xbc" "ber.txt", "\x9A" "BER~1.TXT"},       // ü is Ü too, whose name is taken above
    };
    std::vector<std::string> host;
    for (const auto& [h, dos] : expected)
        host.push_back(h);
    EXPECT_EQ(dos_names_of(host), expected);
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

// Names that reach a DOS service from a command line, as the host files
// they open.
TEST(DosNames, HostPathOfANameInAnyCaseOrAsItsAlias)
{
    const std::string dir = make_temp_dir("dos-names");
    for (const char* name : {"ABC.TXT", "\xc3\xbc" "ber.txt", "Long File Name.text", "both.txt", "BOTH.TXT", "Sub"})
        std::ofstream(dir + "/" + name) << name;
    std::filesystem::remove(dir + "/Sub");
    std::filesystem::create_directory(dir + "/Sub");
    std::ofstream(dir + "/Sub/Inner.txt") << "inner";
    struct path_case {
        std::string asked;
        std::string host; // relative to dir
    };
    for (const path_case& c : {
             path_case{"ABC.TXT", "ABC.TXT"},
             path_case{"abc.txt", "ABC.TXT"},                      // letter case as on DOS
             path_case{"\xc3\x9c" "BER.TXT", "\xc3\xbc" "ber.txt"}, // the name mexa shows, typed in UTF-8
             path_case{"\x9A" "BER.TXT", "\xc3\xbc" "ber.txt"},     // the same in code page 437
             path_case{"longfi~1.tex", "Long File Name.text"},      // the alias
             path_case{"LONG FILE NAME.TEXT", "Long File Name.text"}, // the host name in another case
             path_case{"both.txt", "both.txt"},                     // the exact name first
             path_case{"Both.txt", "BOTH.TXT"},                     // else the DOS name's owner
             path_case{"sub\\inner.TXT", "Sub/Inner.txt"},          // every part of a path
             path_case{"missing.txt", "missing.txt"},               // nothing: unchanged
             path_case{"SUB/missing/x.txt", "SUB/missing/x.txt"},
         }) {
        EXPECT_EQ(host_path_of(dir + "/" + c.asked), dir + "/" + c.host) << c.asked;
    }
}

} // namespace
