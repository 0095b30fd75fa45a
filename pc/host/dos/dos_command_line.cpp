#include "dos/dos_command_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>

#include "busy.h"
#include "dos/dos_names.h"
#include "pc.h"

dos_command_line_state dos_command_line;

namespace {

// Whether the path names an existing entry as the DOS services take it:
// in any letter case, or by its alias (host_path_of).
bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(host_path_of(path).c_str(), &st) == 0;
}

bool is_directory(const std::string& path)
{
    struct stat st {};
    return stat(host_path_of(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A pattern: its last part holds a wildcard.
bool is_pattern(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return path.find_first_of("*?", slash == std::string_view::npos ? 0 : slash + 1) != std::string_view::npos;
}

// The argument as a person reads it in one line of a terminal: control
// characters, which would act on the terminal, shown as "?".
std::string printable(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return out;
}

void print_exit_note()
{
    if (!dos_command_line.exit_note.empty())
        std::fprintf(stderr, "%s\n", dos_command_line.exit_note.c_str());
}

// What the program leaves out of several names, said in one line; empty
// when there is one name or none, or when the run shows something else.
std::string several_names_note(command_line_rules rules, const std::vector<std::string>& host_arguments,
                               const std::vector<std::string>& arguments)
{
    const std::vector<size_t> names = named_arguments(rules, arguments);
    if (names.size() < 2)
        return {};
    const std::string count = std::to_string(names.size());
    const std::string last = "'" + printable(host_arguments[names.back()]) + "'";
    if (rules == command_line_rules::mexa) {
        for (const std::string& a : arguments) {
            if (!a.empty() && a[0] == '?')
                return {}; // the help pages, no listing
        }
        return "mexa: " + count + " patterns given (the shell expands a pattern that is not quoted); only the last, " +
               last + ", was used. Quote a pattern to have it listed whole: mexa '*.txt'";
    }
    return "talvo: " + count + " files named; only the last, " + last +
           ", was shown. talvo shows one file at a time: name the one to read.";
}

} // namespace

command_line_rules rules_of_program(std::string_view program_name)
{
    if (program_name == "talvo")
        return command_line_rules::talvo;
    if (program_name == "mexa")
        return command_line_rules::mexa;
    return command_line_rules::other;
}

std::string dos_form_argument(const std::string& argument)
{
    // A lone "/" stays the option it is on DOS: the root folder is no file
    // to show and no pattern.
    if (argument.size() < 2 || argument[0] != '/')
        return argument;
    bool path = exists(argument);
    if (!path && is_pattern(argument)) {
        const size_t slash = argument.rfind('/');
        path = slash != 0 && is_directory(argument.substr(0, slash));
    }
    if (!path)
        return argument;
    std::string dos = argument;
    for (char& c : dos) {
        if (c == '/')
            c = '\\';
    }
    return dos;
}

std::vector<size_t> named_arguments(command_line_rules rules, const std::vector<std::string>& arguments)
{
    std::vector<size_t> names;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const char first = a.empty() ? '\0' : a[0];
        if (rules == command_line_rules::talvo && first != '-' && first != '/')
            names.push_back(i);
        if (rules == command_line_rules::mexa && first != '+' && first != '-' && first != '/' && first != '?')
            names.push_back(i);
    }
    return names;
}

namespace {

// The name by which the program opens standard input: the host's name for
// descriptor 0, in DOS form.
const char* const STANDARD_INPUT_NAME = "\\dev\\stdin";

// Standard input as a file the program can ask the size of and read: a
// regular file as it is; a pipe or socket taken in full into a temporary
// file (never more than one byte past the largest block the program can
// take, which is enough for its memory warning), put in place of
// descriptor 0. False when it cannot be done.
bool standard_input_as_file()
{
    struct stat st {};
    if (fstat(0, &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    const char* tmp = std::getenv("TMPDIR");
    int fd = open(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = memfd_create("standard input", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const uint64_t enough = static_cast<uint64_t>(pc_dos_free_far_memory()) + 1;
    static char buffer[64 * 1024];
    uint64_t taken = 0;
    while (taken < enough) {
        // A pipe slow to fill (a command that takes its time) is waited on
        // a frame at a time, the display and the signals having their turns.
        pollfd in{0, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(BUSY_FRAME_NS / 1000000));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0) {
            if (ready < 0)
                host_busy_interrupted();
            else
                host_busy();
            continue;
        }
        host_busy();
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            host_busy_interrupted();
            continue;
        }
        if (got <= 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(fd, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                close(fd);
                return false;
            }
            done += put;
        }
        taken += static_cast<uint64_t>(got);
    }
    const bool placed = dup2(fd, 0) == 0;
    close(fd);
    return placed;
}

// Whether standard input holds a text to show when no file is named: a
// pipe, a socket or a file, not a terminal or a device such as /dev/null.
bool standard_input_is_text()
{
    struct stat st {};
    return fstat(0, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode));
}

// The viewer shows standard input for "-", and when no file is named, if
// it is a pipe, a socket or a file; else "-" stays the option it is on DOS.
void show_standard_input(std::vector<std::string>& arguments)
{
    bool dash = false;
    for (const std::string& a : arguments)
        dash = dash || a == "-";
    const bool no_name = named_arguments(command_line_rules::talvo, arguments).empty();
    if (!(dash || no_name) || !standard_input_is_text())
        return;
    if (!standard_input_as_file())
        return;
    if (!dash) {
        arguments.push_back(STANDARD_INPUT_NAME);
        return;
    }
    for (std::string& a : arguments) {
        if (a == "-")
            a = STANDARD_INPUT_NAME;
    }
}

} // namespace

void dos_command_line_prepare(command_line_rules rules, int argc, char** argv)
{
    dos_command_line = dos_command_line_state{};
    std::vector<std::string>& host_arguments = dos_command_line.host_arguments;
    host_arguments.assign(argv, argv + argc);
    std::vector<std::string>& arguments = dos_command_line.arguments;
    for (size_t i = 0; i < host_arguments.size(); ++i)
        arguments.push_back(i == 0 || rules == command_line_rules::other ? host_arguments[i]
                                                                         : dos_form_argument(host_arguments[i]));
    if (rules == command_line_rules::talvo)
        show_standard_input(arguments);
    dos_command_line.exit_note = several_names_note(rules, host_arguments, arguments);
    for (std::string& a : arguments)
        dos_command_line.pointers.push_back(a.data());
    dos_command_line.pointers.push_back(nullptr);
    static bool note_registered = false;
    if (!note_registered && !dos_command_line.exit_note.empty())
        note_registered = std::atexit(print_exit_note) == 0;
}
