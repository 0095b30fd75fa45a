// The large-print file viewer: its settings, its message screens and the
// steps of a run.
#ifndef TALVO_TALVO_H
#define TALVO_TALVO_H

#include "bigprint.h"

enum message_kind : uint8_t {
    usage = 0,
    cannot_open = 1,
    no_line_ends = 2,
    bad_delay = 3,
    bad_option = 4,
};

// Default settings, patched in place in the program file:
// "PARM=" label, one unused digit, the zoom digit, four delay digits,
// five unused bytes, the terminator.
extern char parm_block[17];

extern const char* file_name; // the file to show, or 0 for none
extern uint16_t auto_delay;   // milliseconds between automatic page turns

void parse_command_line(int argc, char** argv);
[[noreturn]] void show_message_screen(uint8_t kind);

#endif
