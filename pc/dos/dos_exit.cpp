// Process exit with a status, INT 21h AH=4Ch.
#include "pc.h"

void pc_dos_exit(uint8_t status)
{
    const uint16_t ax = static_cast<uint16_t>(0x4C00 | status);
    asm volatile("int $0x21" : : "a"(ax) : "memory");
    __builtin_unreachable();
}

// The closing screen stays on the DOS screen with the prompt below it and
// the errorlevel tells a batch file the run failed; no line of text is
// added to the screen.
void pc_report_failure(const char*, const char*) {}
