// --help and --version: answered by the host before the emulated PC is
// powered on, so the program never sees them (on DOS they would be options
// it refuses). Each program's host build brings its own text.
#ifndef PC_HOST_HELP_HELP_H
#define PC_HOST_HELP_HELP_H

struct program_help {
    const char* name;  // the command, as typed
    const char* usage; // what --help prints before the settings
    const char* after; // what it prints after them: exit statuses, the manual
};

// Defined once a program, in pc/host/help/<program>.cpp.
extern const program_help host_program_help;

// When an argument is --help or --version, prints the answer on standard
// output and returns true: the run ends there, with status 0, or 1 when
// the answer could not be written.
bool answer_help_request(int argc, char** argv, int& status);

#endif
