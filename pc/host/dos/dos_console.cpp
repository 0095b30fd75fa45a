#include "dos/dos_console.h"

#include <cstdlib>

#include "pc.h"
#include "presenter.h"

dos_console_state dos_console;

void dos_console_reset() { dos_console = dos_console_state{}; }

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

void pc_dos_exit(uint8_t status)
{
    current_presenter().finish(status);
    std::exit(status);
}
