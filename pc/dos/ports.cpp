// I/O ports. A word output goes to the port and the next one up, low byte
// first, as an 8-bit device on the bus sees it.
#include "pc.h"

uint8_t pc_port_in(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "d"(port));
    return value;
}

void pc_port_out(uint16_t port, uint8_t value)
{
    asm volatile("outb %b0, %w1" : : "a"(value), "d"(port));
}

void pc_port_out_word(uint16_t port, uint16_t value)
{
    asm volatile("outw %w0, %w1" : : "a"(value), "d"(port));
}
