// DOS console status (INT 21h AH=0Bh) with its Ctrl-C check, and process
// exit (AH=4Ch), which says a reported failure on the host's standard error
// once the display is closed.
#ifndef PC_HOST_DOS_CONSOLE_H
#define PC_HOST_DOS_CONSOLE_H

#include <cstdint>
#include <string>

struct dos_console_state {
    bool break_pending = false; // Ctrl-C seen; the next check ends the program
    uint32_t status_calls = 0;  // AH=0Bh calls since start
    std::string failure;        // the reported failure, "subject: reason"; said on standard error at exit
};
extern dos_console_state dos_console;

// Also points the BIOS's Ctrl-Break vector (INT 1Bh) at DOS, so it comes
// after the keyboard BIOS's reset.
void dos_console_reset();

// DOS's own Ctrl-C action: the program ends at once, without its closing
// screen.
[[noreturn]] void dos_break_exit();

enum : int {
    BREAK_EXIT_STATUS = 130, // a shell's status for a program ended by Ctrl-C
};

#endif
