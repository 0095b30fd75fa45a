/*
 * Answers --help and --version before anything else runs: answer_help_request looks at the
 * arguments after the command name and answers only the first one that is either. A help answer is
 * built as one string and written with one fputs. It holds the program's usage text, then each
 * setting from settings_summary with its accepted values and default wrapped under its name, then
 * the program's closing text.
 */
#include "help/help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings.h"

#ifndef BIGPRINT_VERSION
#error "BIGPRINT_VERSION must give the version"
#endif

namespace {

enum : size_t {
    HELP_WIDTH = 79,     // columns of a help line
    SETTING_INDENT = 6,  // where a setting's values go on under its name
};

// words as lines of at most HELP_WIDTH columns, each starting with indent
// blanks.
std::string wrapped(const std::string& words, size_t indent)
{
    std::string out, line(indent, ' ');
    size_t from = 0;
    while (from < words.size()) {
        size_t to = words.find(' ', from);
        if (to == std::string::npos)
            to = words.size();
        const std::string word = words.substr(from, to - from);
        // A line breaks only once it holds a word, so a word wider than the room left still gets a
        // line to itself; e.g. with indent 6 and a line of 75 columns, a 4-letter word needs
        // 75+1+4 = 80 > 79 columns and starts the next line.
        if (line.size() > indent && line.size() + 1 + word.size() > HELP_WIDTH) {
            out += line + "\n";
            line.assign(indent, ' ');
        }
        line += (line.size() > indent ? " " : "") + word;
        from = to + 1;
    }
    return out + line + "\n";
}

void print_help()
{
    std::string text = host_program_help.usage;
    text += "\nSettings of the emulated PC and its display (environment variables; the\nmanual tells what each does):\n";
    for (const setting_summary& s : settings_summary()) {
        std::string values = s.accepted;
        if (!s.default_value.empty())
            values += " (default " + s.default_value + ")";
        text += "  " + s.variable + "\n" + wrapped(values, SETTING_INDENT);
    }
    text += host_program_help.after;
    std::fputs(text.c_str(), stdout);
}

} // namespace

bool answer_help_request(int argc, char** argv, int& status)
{
    for (int a = 1; a < argc; ++a) {
        const bool help = std::strcmp(argv[a], "--help") == 0;
        const bool version = std::strcmp(argv[a], "--version") == 0;
        if (!help && !version)
            continue;
        if (help)
            print_help();
        else
            std::printf("%s (bigprint) %s\n", host_program_help.name, BIGPRINT_VERSION);
        // A full disk or a closed pipe is no success.
        status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        if (status != 0)
            std::fprintf(stderr, "%s: cannot write the answer: %s\n", host_program_help.name, std::strerror(errno));
        return true;
    }
    return false;
}
