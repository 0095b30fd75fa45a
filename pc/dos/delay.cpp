// A delay in milliseconds: INT 15h AH=86h (wait CX:DX microseconds) on AT
// machines; where it is missing (carry set, as on a PC/XT) the BIOS tick
// count at 0040h:006Ch is watched instead, in whole ticks of 54.9 ms.
#include "pc.h"

namespace {
enum : uint16_t {
    BDA_TIMER_TICKS = 0x006C, // dword, 1193182 / 65536 ticks a second
};

struct delay_state {
    bool no_bios_wait; // INT 15h AH=86h failed once: use the tick count
};
delay_state delay = {};

uint32_t ticks()
{
    pc_interrupts_off();
    const uint32_t low = pc_bios_read_word(BDA_TIMER_TICKS);
    const uint32_t high = pc_bios_read_word(BDA_TIMER_TICKS + 2);
    pc_interrupts_on();
    return high << 16 | low;
}
}

void pc_delay_ms(uint16_t milliseconds)
{
    if (milliseconds == 0)
        return;
    if (!delay.no_bios_wait) {
        const uint32_t microseconds = static_cast<uint32_t>(milliseconds) * 1000u;
        uint16_t ax = 0x8600;
        bool failed;
        asm volatile("int $0x15"
                     : "+a"(ax), "=@ccc"(failed)
                     : "c"(static_cast<uint16_t>(microseconds >> 16)), "d"(static_cast<uint16_t>(microseconds))
                     : "memory");
        if (!failed)
            return;
        delay.no_bios_wait = true;
    }
    // Ticks to wait, rounded to the nearest (at least one).
    uint32_t wait = (static_cast<uint32_t>(milliseconds) * 1193u + 32768u) / 65536u;
    if (wait == 0)
        wait = 1;
    const uint32_t start = ticks();
    while (ticks() - start < wait) {
    }
}
