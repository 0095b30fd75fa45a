// The adapter's display memory and where the CPU sees it.
//
// MDA and Hercules: page 0 at B0000h (the Hercules configuration switch is
// never opened, so page 1 at B8000h stays unmapped). CGA: 16 KB at B8000h.
// EGA: its memory at B8000h in colour text and the CGA-compatible modes, at
// B0000h on a monochrome display, at A0000h through the graphics
// controller in the planar modes.
#ifndef PC_HOST_VIDEO_MEMORY_H
#define PC_HOST_VIDEO_MEMORY_H

#include <cstdint>

#include "pc.h"

struct video_memory_state {
    uint8_t ram[0x10000] = {}; // the memory behind the B0000h-BFFFFh window, offset 0 at its base
};
extern video_memory_state video_memory;

void video_memory_reset();
// Maps size bytes of video_memory.ram at the given physical address.
void video_memory_map(uint32_t physical_base, uint32_t size);

// The text cell at (row, column) of a text mode with the given columns.
inline uint16_t video_text_cell(uint16_t row, uint16_t column, uint16_t columns)
{
    const uint32_t at = (uint32_t{row} * columns + column) * 2u;
    return static_cast<uint16_t>(video_memory.ram[at] | (video_memory.ram[at + 1] << 8));
}

#endif
