#include "busy.h"

#include "presenter.h"

busy_state busy;

void busy_turn(int64_t now_ns)
{
    busy.next_turn_ns = now_ns + BUSY_FRAME_NS;
    if (presenter_chosen())
        current_presenter().busy();
}

void host_busy_interrupted() { busy_turn(busy_clock_ns()); }

void host_busy_rested() { busy.next_turn_ns = busy_clock_ns() + BUSY_FRAME_NS; }
