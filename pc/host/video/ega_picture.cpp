// What the EGA shows in its graphics modes, through its attribute
// controller to the display attached.
#include "video/picture.h"

#include "bios/video_bios.h"
#include "video/ega.h"

namespace {

// A pixel value through the attribute controller to the attached display.
uint32_t ega_colour(uint8_t value, bool lines_200)
{
    const uint8_t entry = ega_device.palette[value & ega_device.colour_plane_enable & 0x0F];
    if (ega_device.config.mono_display) {
        // Bit 3 is the video signal, bit 4 intensity: intensity without
        // video stays dark.
        if ((entry & 0x08) == 0)
            return MONO_DARK;
        return (entry & 0x10) ? MONO_BRIGHT : MONO_NORMAL;
    }
    if (lines_200)
        return rgbi_colour(static_cast<uint8_t>((entry & 0x07) | ((entry & 0x10) ? 0x08 : 0)));
    // 350 lines: bits 0-2 strong blue, green, red; bits 3-5 weak.
    uint32_t rgb = 0;
    for (uint32_t c = 0; c < 3; ++c) {
        const uint32_t level = ((entry >> c) & 1u) * 0xAAu + ((entry >> (c + 3)) & 1u) * 0x55u;
        rgb |= level << (8 * c);
    }
    return rgb;
}

struct planar_geometry {
    uint8_t mode;
    uint16_t width;
    uint16_t height;
};
const planar_geometry planar_modes[] = {{13, 320, 200}, {14, 640, 200}, {15, 640, 350}, {16, 640, 350}};

} // namespace

void ega_picture(rgb_picture& out)
{
    const uint8_t mode = video_bios.mode;
    if (!ega_planar_mode(mode)) {
        // Modes 4 to 6: the CGA layout at B8000h through the palette.
        const bool one_bit = mode == BIOS_MODE_640X200_2;
        blank_picture(out, one_bit ? 640 : 320, CGA_LINES);
        for (uint32_t y = 0; y < out.height; ++y) {
            for (uint32_t x = 0; x < out.width; ++x)
                out.pixels[y * out.width + x] = ega_colour(cga_pixel_value(x, y, one_bit), true);
        }
        return;
    }
    planar_geometry g{};
    for (const auto& m : planar_modes) {
        if (m.mode == mode)
            g = m;
    }
    blank_picture(out, g.width, g.height);
    const uint32_t line_bytes = g.width / 8u;
    for (uint32_t y = 0; y < g.height; ++y) {
        for (uint32_t x = 0; x < g.width; ++x) {
            const uint32_t at = (y * line_bytes + x / 8) & (ega_device.plane_bytes - 1);
            const uint32_t bit = 7 - x % 8;
            uint8_t value = 0;
            for (uint32_t p = 0; p < EGA_PLANES; ++p)
                value = static_cast<uint8_t>(value | (((ega_device.planes[p][at] >> bit) & 1) << p));
            out.pixels[y * g.width + x] = ega_colour(value, g.height == CGA_LINES);
        }
    }
}

