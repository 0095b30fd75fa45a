// The 16 colours of the RGBI monitor: text attributes, the CGA, the EGA's
// 200-line modes. 0 black, 1 blue, ... 14 yellow, 15 white.
#ifndef PC_HOST_VIDEO_RGBI_H
#define PC_HOST_VIDEO_RGBI_H

#include <cstdint>

enum : uint8_t {
    RGBI_COLOURS = 16,
    RGBI_INTENSITY = 0x08, // the bright half
};

uint32_t rgbi_colour(uint8_t colour);        // 0xRRGGBB
const char* rgbi_colour_name(uint8_t colour); // black, blue, ... light-grey, dark-grey, ... white
uint8_t nearest_rgbi_colour(uint32_t rgb);    // by squared distance

#endif
