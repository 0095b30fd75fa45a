// A picture of the emulated display: what the monitor shows, pixel for
// pixel at the mode's own resolution (presenters scale it to the monitor's
// 4:3 shape), in the colours of the adapter and the display attached.
#ifndef PC_HOST_PICTURE_H
#define PC_HOST_PICTURE_H

#include <cstdint>
#include <vector>

#include "video/display_state.h"
#include "video/rgbi.h"

struct rgb_picture {
    uint16_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, row by row

    uint32_t at(uint16_t x, uint16_t y) const { return pixels[size_t{y} * width + x]; }
};

// The graphics mode in force as the adapter shows it; false in text modes.
bool graphics_picture(rgb_picture& out);

// A text mode through the adapter's character generator (text_picture.cpp).
void text_picture(const screen_snapshot& s, rgb_picture& out);

// Each card's graphics, in the file of its own name.
void hercules_picture(rgb_picture& out); // mono_adapter_picture.cpp
void cga_picture(rgb_picture& out);
void ega_picture(rgb_picture& out);

// The CGA-compatible graphics layout at B8000h (the CGA's modes 4 to 6, and
// the EGA's): even lines in bank 0, odd lines in bank 1; the pixel value
// before the palette, one bit a pixel or two.
uint8_t cga_pixel_value(uint32_t x, uint32_t y, bool one_bit);
enum : uint32_t {
    CGA_BANK_BYTES = 0x2000, // odd lines
    CGA_LINE_BYTES = 80,
    CGA_LINES = 200,
};

// A picture of the given size, all dark.
void blank_picture(rgb_picture& out, uint32_t width, uint32_t height);


// The monochrome display's three levels.
enum : uint32_t {
    MONO_DARK = 0x000000,
    MONO_NORMAL = 0xAAAAAA,
    MONO_BRIGHT = 0xFFFFFF,
};

#endif
