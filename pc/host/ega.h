// The EGA's planar memory at A0000h, its graphics controller (3CEh/3CFh)
// and sequencer (3C4h/3C5h).
#ifndef PC_HOST_EGA_H
#define PC_HOST_EGA_H

#include <cstdint>

void ega_reset();
void ega_set_graphics_mode(uint8_t mode);
bool ega_port_in(uint16_t port, uint8_t* value);
bool ega_port_out(uint16_t port, uint8_t value);

#endif
