#include "ega.h"

#include "cga.h"
#include "pc.h"

// The planar modes are not emulated yet: the graphics controller does not
// answer and nothing decodes A0000h.
void ega_reset() {}

void ega_set_graphics_mode(uint8_t mode) { cga_set_graphics_mode(mode); }

bool ega_port_in(uint16_t, uint8_t*) { return false; }
bool ega_port_out(uint16_t, uint8_t) { return false; }

uint8_t host_planar_read(uint32_t) { return 0xFF; }
void host_planar_write(uint32_t, uint8_t) {}
