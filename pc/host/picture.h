// A picture of the emulated display: what the monitor shows, pixel for
// pixel at the mode's own resolution (presenters scale it to the monitor's
// 4:3 shape), in the colours of the adapter and the display attached.
#ifndef PC_HOST_PICTURE_H
#define PC_HOST_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "display_state.h"

struct rgb_picture {
    uint16_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, row by row

    uint32_t at(uint16_t x, uint16_t y) const { return pixels[size_t{y} * width + x]; }
};

// The graphics mode in force as the adapter shows it; false in text modes.
bool graphics_picture(rgb_picture& out);

// A text mode through the adapter's character generator (text_picture.cpp).
void text_picture(const screen_snapshot& s, rgb_picture& out);

bool write_png(const std::string& path, const rgb_picture& p);
bool read_png(const std::string& path, rgb_picture& out);

// The 16 colours of the RGBI monitor (text attributes, CGA, EGA 200 lines).
uint32_t rgbi_colour(uint8_t colour);

// The monochrome display's three levels.
enum : uint32_t {
    MONO_DARK = 0x000000,
    MONO_NORMAL = 0xAAAAAA,
    MONO_BRIGHT = 0xFFFFFF,
};

#endif
