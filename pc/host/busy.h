// Turns for the display while the program works without waiting: loading a
// large file, reading a large directory. A PC shows its display and takes
// its keys by itself whatever the program does; here the presenter needs
// the processor, so the host's services that long work goes through (file
// reads, directory searches) give it a turn about once a frame: the display
// is shown as it stands, keys typed meanwhile go into the BIOS buffer, and a
// signal, a window event or a terminal that has gone is acted on.
//
// Between turns a call costs one read of the coarse monotonic clock, so the
// calls can sit in the busiest loops. Nothing runs while the program waits
// for a key or a delay: the presenter has the processor then anyway, and
// waiting costs nothing.
#ifndef PC_HOST_BUSY_H
#define PC_HOST_BUSY_H

#include <cstdint>
#include <ctime>

struct busy_state {
    int64_t next_turn_ns = 0; // the monotonic time at which the presenter gets its next turn
    int64_t next_show_ns = 0; // the display is shown again at a turn from this time on
};
extern busy_state busy;

enum : int64_t {
    BUSY_FRAME_NS = 1000000000 / 60, // the displays show at most 60 pictures a second
    // Showing the display takes at most about a tenth of the time the
    // program works: one that is slow to draw (a picture in a terminal
    // smaller than the screen) is shown less often than every frame.
    BUSY_WORK_PER_SHOW = 9,
};

// Coarse: read without a system call, in a few nanoseconds; exact to a few
// milliseconds, well within a frame.
inline int64_t busy_clock_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void busy_turn(int64_t now_ns);

// The program is working: the presenter's turn when a frame has passed.
inline void host_busy()
{
    const int64_t now = busy_clock_ns();
    if (now >= busy.next_turn_ns)
        busy_turn(now);
}

// A call that blocked was interrupted by a signal: the presenter acts on
// it at once.
void host_busy_interrupted();

// The program has waited (for a key, a delay) and goes on: its first frame
// of work is its own, so that a short piece of work between two waits
// shows nothing in between.
void host_busy_rested();

#endif
