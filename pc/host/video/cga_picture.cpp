// What the CGA shows in its graphics modes.
#include "video/picture.h"

#include "video/cga.h"
#include "video/video_memory.h"

// The CGA-compatible graphics layout at B8000h: even lines in bank 0, odd
// lines in bank 1; the pixel values before the palette.
uint8_t cga_pixel_value(uint32_t x, uint32_t y, bool one_bit)
{
    const uint32_t line = (y % 2) * CGA_BANK_BYTES + (y / 2) * CGA_LINE_BYTES;
    if (one_bit)
        return (video_memory.ram[line + x / 8] >> (7 - x % 8)) & 1;
    return (video_memory.ram[line + x / 4] >> (6 - 2 * (x % 4))) & 3;
}

void cga_picture(rgb_picture& out)
{
    const uint8_t control = cga_device.mode_control;
    const uint8_t select = cga_device.colour_select;
    const bool one_bit = (control & CGA_MODE_640) != 0;
    blank_picture(out, one_bit ? 640 : 320, CGA_LINES);
    if ((control & CGA_MODE_VIDEO_ENABLE) == 0)
        return;
    uint8_t colours[4];
    if (one_bit) {
        colours[0] = 0;
        colours[1] = select & CGA_SELECT_COLOUR;
    } else {
        const uint8_t bright = (select & CGA_SELECT_INTENSITY) ? 8 : 0;
        colours[0] = select & CGA_SELECT_COLOUR;
        if (control & CGA_MODE_BLACK_WHITE) {
            colours[1] = 3 | bright; // cyan
            colours[2] = 4 | bright; // red
            colours[3] = 7 | bright; // grey
        } else if (select & CGA_SELECT_PALETTE) {
            colours[1] = 3 | bright; // cyan
            colours[2] = 5 | bright; // magenta
            colours[3] = 7 | bright; // grey
        } else {
            colours[1] = 2 | bright; // green
            colours[2] = 4 | bright; // red
            colours[3] = 6 | bright; // brown
        }
    }
    for (uint32_t y = 0; y < out.height; ++y) {
        for (uint32_t x = 0; x < out.width; ++x)
            out.pixels[y * out.width + x] = rgbi_colour(colours[cga_pixel_value(x, y, one_bit)]);
    }
}

