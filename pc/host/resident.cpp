/*
 * Holds the hook table; the plain pause waits, then advances the machine clock.
 */
#include "resident.h"

#include "board/clock.h"
#include "busy.h"
#include "presenter.h"

resident_hooks resident;

void machine_pause(uint16_t milliseconds)
{
    current_presenter().delay(milliseconds);
    clock_advance_ns(uint64_t{milliseconds} * 1000000u);
    host_busy_rested();
}
