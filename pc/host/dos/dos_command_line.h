// The command line as the program receives it. A Linux shell hands over
// absolute paths, expanded patterns and standard input, where the program
// reads a DOS command line; this is where the two meet, the way a DOS with
// a view of the host's disk would hand a command line on:
// - an argument that starts with "/" and names an existing host path is
//   given in DOS form ("\etc\hostname"), so that it is not taken for an
//   option;
// - when the shell expanded a pattern into several names, of which the
//   program takes only the last, one line on standard error says so once
//   the display is closed.
#ifndef PC_HOST_DOS_COMMAND_LINE_H
#define PC_HOST_DOS_COMMAND_LINE_H

#include <string>
#include <string_view>
#include <vector>

// Whose command line it is: each program reads its arguments by its own
// rules; other programs get theirs unchanged.
enum class command_line_rules { other, talvo, mexa };
command_line_rules rules_of_program(std::string_view program_name);

struct dos_command_line_state {
    std::vector<std::string> host_arguments; // as the shell handed them over
    std::vector<std::string> arguments; // as the program receives them, the program's name first
    std::vector<char*> pointers;        // argv for the program: into arguments, a null pointer last
    std::string exit_note;              // one line for standard error after the display is closed; empty: none
};
extern dos_command_line_state dos_command_line;

// The argument as the program receives it: in DOS form when it starts with
// "/" and names an existing file or directory as the DOS services find it
// (in any letter case, or by an alias; the root alone excepted), or is a pattern (a last part
// with "*" or "?") in an existing directory other than the root; else as
// it is.
std::string dos_form_argument(const std::string& argument);

// The names (the viewer's files, the lister's patterns) among the
// arguments as the program receives them, in order.
std::vector<size_t> named_arguments(command_line_rules rules, const std::vector<std::string>& arguments);

// Sets up dos_command_line from the host's argc and argv, and has the exit
// note printed when the process ends.
void dos_command_line_prepare(command_line_rules rules, int argc, char** argv);

#endif
