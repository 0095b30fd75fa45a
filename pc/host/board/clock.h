// The machine's clock. It moves on with port accesses and delays; in the
// headless display it is virtual (nothing sleeps), in the presenters delays
// also take real time.
#ifndef PC_HOST_CLOCK_H
#define PC_HOST_CLOCK_H

#include <cstdint>

struct clock_state {
    uint64_t now_ns = 0; // machine time since power-on
};
extern clock_state machine_clock;

void clock_reset();
inline void clock_advance_ns(uint64_t ns) { machine_clock.now_ns += ns; }
inline uint64_t clock_now_ms() { return machine_clock.now_ns / 1000000u; }

enum : uint64_t {
    PORT_ACCESS_NS = 1000, // an ISA I/O cycle, about a microsecond
};

#endif
