/*
 * Records the interrupt flag and counts CLIs; STI only sets the flag again.
 */
#include "board/cpu.h"

#include "pc.h"

cpu_state cpu;

void cpu_reset() { cpu = cpu_state{}; }

void pc_interrupts_off()
{
    cpu.interrupts_enabled = false;
    ++cpu.cli_count;
}

void pc_interrupts_on() { cpu.interrupts_enabled = true; }
