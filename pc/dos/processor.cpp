// Interrupt masking.
#include "pc.h"

void pc_interrupts_off() { asm volatile("cli" : : : "memory"); }

void pc_interrupts_on() { asm volatile("sti" : : : "memory"); }
