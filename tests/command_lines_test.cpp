// Both programs started as a Linux user starts them: absolute paths, options
// with "/" and "-", names a shell expanded from a pattern. Read back from
// the headless display's dumps and from standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"
#include "screen_reader.h"

namespace {

const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                               "lives in", "its git", "repository"};
const std::vector<std::string> bad_option_rows = {"Format is:", "TALVO file", "followed",
                                                  "by -A or", "-V.  Bad", "option!"};
const std::vector<std::string> cannot_open_rows = {"Format is:", "TALVO file", "", "Can't open",
                                                   "your file.", ""};
const std::vector<std::string> hello_page = {"1:1", "hello", "\n", "", "", ""};
const std::vector<std::string> world_page = {"1:1", "world", "\n", "", "", ""};
const std::vector<std::string> help_page = {"MEXA args", "where args", "are -x+x/x",
                                            "- sortdown", "+ sortup", "/ display"};

// The folder every case runs against, "{dir}" in the arguments:
//   hello.txt "hello", world.txt "world", x and y (one letter each), sub/,
//   names/ with ABC.TXT, über.txt and Long File Name.text
class CommandLines : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = make_temp_dir("command-lines");
        std::ofstream(dir_ + "/hello.txt") << "hello\n";
        std::ofstream(dir_ + "/world.txt") << "world\n";
        std::ofstream(dir_ + "/x") << "x\n";
        std::ofstream(dir_ + "/y") << "y\n";
        std::filesystem::create_directory(dir_ + "/sub");
        std::filesystem::create_directory(dir_ + "/names");
        std::ofstream(dir_ + "/names/ABC.TXT") << "abc\n";
        std::ofstream(dir_ + "/names/\xc3\xbc" "ber.txt") << "uber\n";
        std::ofstream(dir_ + "/names/Long File Name.text") << "long\n";
    }
    static std::string dir_;
};
std::string CommandLines::dir_;

std::string filled(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir);
    for (size_t at; (at = text.find("{talvo}")) != std::string::npos;)
        text.replace(at, 7, program_path("talvo"));
    return text;
}

struct command_case {
    const char* name;
    const char* program;
    std::vector<std::string> args;           // "{dir}" stands for the fixture folder
    std::vector<std::string> first_screen;   // rows read at the first key wait
    std::string error_output;                // standard error, "{dir}" filled in
};

void PrintTo(const command_case& c, std::ostream* os) { *os << c.name; }

class CommandLineTable : public CommandLines, public testing::WithParamInterface<command_case> {};

TEST_P(CommandLineTable, FirstScreenAndErrorOutput)
{
    const command_case& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(filled(a, dir_));
    const run_result r = run_program(c.program, args, "Esc Esc Esc Esc Esc", {}, dir_);
    // A run that ends on a failure screen ends with status 1.
    const bool failed = c.first_screen == bad_option_rows || c.first_screen == cannot_open_rows;
    ASSERT_EQ(r.status, failed ? 1 : 0) << r.error_output;
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_EQ(read_large_lines(r.dumps[0]), c.first_screen);
    EXPECT_EQ(read_large_lines(r.last()), closing_rows);
    EXPECT_EQ(r.error_output, filled(c.error_output, dir_));
}

const char* const several_files =
    "talvo: 2 files named; only the last, '{dir}/world.txt', was shown. talvo shows one file at a time: name "
    "the one to read.\n";
const char* const several_patterns =
    "mexa: 2 patterns given (the shell expands a pattern that is not quoted); only the last, '{dir}/world.txt', "
    "was used. Quote a pattern to have it listed whole: mexa '*.txt'\n";
const char* const one_letter_names =
    "mexa: 2 patterns given (the shell expands a pattern that is not quoted); only the last, 'y', was used. "
    "Quote a pattern to have it listed whole: mexa '*.txt'\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTable,
    testing::Values(
        command_case{"AbsolutePath", "talvo", {"-V0", "{dir}/hello.txt"}, hello_page, ""},
        command_case{"SlashOptionsBeforeAnAbsolutePath", "talvo", {"/A800", "/V0", "{dir}/hello.txt"}, hello_page, ""},
        command_case{"DashOptionsAfterIt", "talvo", {"{dir}/hello.txt", "-a800", "-v0"}, hello_page, ""},
        command_case{"DosFormAsBefore", "talvo", {"-V0", "\\{dir}/hello.txt"}, hello_page, ""},
        command_case{"RelativePath", "talvo", {"-V0", "sub/../hello.txt"}, hello_page, ""},
        // A path that names nothing is an option, as on DOS.
        command_case{"MissingPathIsAnOption", "talvo", {"-V0", "{dir}/missing.txt"}, bad_option_rows,
                     "talvo: {dir}/missing.txt: bad option: the options are -A, -V and -W\n"},
        command_case{"FolderCannotBeOpened", "talvo", {"-V0", "{dir}/sub"}, cannot_open_rows,
                     "talvo: {dir}/sub: Is a directory\n"},
        command_case{"SeveralFilesTheLastShown", "talvo", {"-V0", "{dir}/hello.txt", "{dir}/world.txt"}, world_page,
                     several_files},
        // Names as DOS takes them: any letter case, the aliases and names
        // in code page 437 that mexa shows.
        command_case{"OtherLetterCase", "talvo", {"-V0", "names/abc.txt"}, {"1:1", "abc", "\n", "", "", ""}, ""},
        command_case{"AliasOfALongName", "talvo", {"-V0", "names/LONGFI~1.TEX"}, {"1:1", "long", "\n", "", "", ""}, ""},
        command_case{"NameAsMexaShowsIt", "talvo", {"-V0", "{dir}/NAMES/\xc3\x9c" "BER.TXT"},
                     {"1:1", "uber", "\n", "", "", ""}, ""},
        command_case{"UmlautNameListed", "mexa", {"-V0", "names/\xc3\xbc*.*"}, {"\x9A" "BER.TXT", "", "", "", "", ""}, ""},
        command_case{"AliasListed", "mexa", {"-V0", "names/*.tex"}, {"LONGFI~1", ".TEX", "", "", "", ""}, ""},
        // Standard input, through a shell: piped, redirected, or named "-".
        command_case{"PipeWithoutAName", "/bin/sh", {"-c", "printf 'piped\\r\\n' | '{talvo}' -V0"},
                     {"1:1", "piped", "\n", "", "", ""}, ""},
        command_case{"RedirectedFile", "/bin/sh", {"-c", "'{talvo}' -V0 < world.txt"}, world_page, ""},
        command_case{"DashForStandardInput", "/bin/sh", {"-c", "cat hello.txt | '{talvo}' -V0 -"}, hello_page, ""},
        command_case{"PatternWithAbsolutePath", "mexa", {"/V0", "{dir}/h*.txt"}, {"HELLO.TXT", "", "", "", "", ""}, ""},
        command_case{"QuotedPatternListsAll", "mexa", {"-V0", "+N", "*.txt"}, {"HELLO.TXT", "WORLD.TXT", "", "", "", ""}, ""},
        command_case{"ExpandedPatternTheLastListed", "mexa", {"/V0", "{dir}/hello.txt", "{dir}/world.txt"},
                     {"WORLD.TXT", "", "", "", "", ""}, several_patterns},
        command_case{"QuotedQuestionMarkShowsHelp", "mexa", {"?"}, help_page, ""},
        // "mexa ?" unquoted, in a folder with two one-letter names.
        command_case{"ExpandedQuestionMark", "mexa", {"-V0", "x", "y"}, {"Y", "", "", "", "", ""}, one_letter_names}));

} // namespace
