#include "board/clock.h"

#include "pc.h"
#include "presenter.h"

clock_state machine_clock;

void clock_reset() { machine_clock = clock_state{}; }

void pc_delay_ms(uint16_t milliseconds)
{
    current_presenter().delay(milliseconds);
    clock_advance_ns(uint64_t{milliseconds} * 1000000u);
}
