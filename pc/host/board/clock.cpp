#include "board/clock.h"

#include "pc.h"
#include "board/speaker.h"
#include "resident.h"

clock_state machine_clock;

void clock_reset() { machine_clock = clock_state{}; }

void pc_delay_ms(uint16_t milliseconds)
{
    // A delay while the speaker sounds is the length of a tone, not a pause.
    if (resident.pause != nullptr && !speaker.sounding)
        resident.pause(milliseconds);
    else
        machine_pause(milliseconds);
}
