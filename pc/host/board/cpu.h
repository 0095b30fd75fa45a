// The processor's interrupt flag.
#ifndef PC_HOST_CPU_H
#define PC_HOST_CPU_H

#include <cstdint>

struct cpu_state {
    bool interrupts_enabled = true; // IF: cleared by CLI, set by STI
    uint32_t cli_count = 0;         // CLI instructions executed
};
extern cpu_state cpu;

void cpu_reset();

#endif
