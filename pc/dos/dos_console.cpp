// DOS console input status, INT 21h AH=0Bh. DOS checks for Ctrl-C here and
// takes its own action (INT 23h ends the program) when one was typed.
#include "pc.h"

void pc_dos_console_status()
{
    uint16_t ax = 0x0B00;
    asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
}
