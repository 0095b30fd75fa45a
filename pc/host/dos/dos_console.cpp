#include "dos/dos_console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos/dos_command_line.h"
#include "dos/dos_files.h"
#include "bios/keyboard_bios.h"
#include "pc.h"
#include "presenter.h"
#include "shown_value.h"

dos_console_state dos_console;

// DOS's INT 1Bh handler: the break is acted on at the next check.
void dos_ctrl_break() { dos_console.break_pending = true; }

void dos_console_reset()
{
    dos_console = dos_console_state{};
    keyboard_bios.ctrl_break_vector = dos_ctrl_break;
}

void dos_break_exit()
{
    current_presenter().finish(BREAK_EXIT_STATUS);
    std::exit(BREAK_EXIT_STATUS);
}

void pc_dos_console_status()
{
    ++dos_console.status_calls;
    if (dos_console.break_pending)
        dos_break_exit();
}

// An argument as the user typed it (the program may have it in DOS form),
// its control characters, which would act on the terminal, escaped.
static std::string as_typed(const char* subject)
{
    std::string typed = subject;
    const std::vector<char*>& given = dos_command_line.pointers;
    for (size_t i = 0; i < given.size() && i < dos_command_line.host_arguments.size(); ++i) {
        if (given[i] == subject)
            typed = dos_command_line.host_arguments[i];
    }
    return shown_value(typed);
}

void pc_report_failure(const char* subject, const char* reason)
{
    dos_console.failure.clear();
    if (subject != nullptr)
        dos_console.failure = as_typed(subject) + ": ";
    dos_console.failure += reason != nullptr ? reason : dos_files_last_error();
}

void pc_dos_exit(uint8_t status)
{
    current_presenter().finish(status);
    // After the display: in a terminal, below the closing screen.
    if (!dos_console.failure.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, dos_console.failure.c_str());
    std::exit(status);
}
