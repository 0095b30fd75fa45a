/*
 * busy_turn books the next turn a frame ahead and lets the presenter act, showing the display only
 * once the show time has come. It times the drawing with the precise clock to space later shows
 * out.
 */
#include "busy.h"

#include <algorithm>

#include "presenter.h"

busy_state busy;

namespace {
int64_t exact_clock_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}
} // namespace

void busy_turn(int64_t now_ns)
{
    busy.next_turn_ns = now_ns + BUSY_FRAME_NS;
    if (!presenter_chosen())
        return;
    const bool show = now_ns >= busy.next_show_ns;
    const int64_t start = show ? exact_clock_ns() : 0;
    current_presenter().busy(show);
    if (show)
        busy.next_show_ns = now_ns + std::max<int64_t>(BUSY_FRAME_NS, BUSY_WORK_PER_SHOW * (exact_clock_ns() - start));
}

void host_busy_interrupted() { busy_turn(busy_clock_ns()); }

void host_busy_rested()
{
    busy.next_turn_ns = busy_clock_ns() + BUSY_FRAME_NS;
    busy.next_show_ns = 0;
}
