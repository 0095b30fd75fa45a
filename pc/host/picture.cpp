#include "picture.h"

#include <png.h>

#include "cga.h"
#include "ega.h"
#include "mono_adapter.h"
#include "video_bios.h"
#include "video_memory.h"

namespace {

enum : uint32_t {
    HGC_PAGE_BYTES = 0x8000,   // page 0 at B0000h, page 1 at B8000h
    HGC_BANK_BYTES = 0x2000,   // scan line n of a character row is in bank n mod 4
    HGC_PIXELS_A_CLOCK = 16,   // a graphics character clock is two bytes
    CGA_BANK_BYTES = 0x2000,   // odd lines
    CGA_LINE_BYTES = 80,
    CGA_LINES = 200,
    PICTURE_SIDE_MAX = 2048,   // a controller programmed far off the mode shows no more than this
};

enum : uint8_t {
    CGA_MODE_GRAPHICS = 0x02,     // 3D8h bit 1: graphics
    CGA_MODE_BLACK_WHITE = 0x04,  // bit 2: colour burst off (the third palette on an RGB monitor)
    CGA_MODE_VIDEO_ENABLE = 0x08, // bit 3
    CGA_MODE_640 = 0x10,          // bit 4: 640 by 200, one bit a pixel
    CGA_SELECT_COLOUR = 0x0F,     // 3D9h bits 0-3: background (320) or foreground (640)
    CGA_SELECT_INTENSITY = 0x10,  // bit 4: bright palette colours
    CGA_SELECT_PALETTE = 0x20,    // bit 5: palette 1 (cyan, magenta, white)
};

const uint32_t rgbi[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void blank(rgb_picture& out, uint32_t width, uint32_t height)
{
    out.width = static_cast<uint16_t>(width);
    out.height = static_cast<uint16_t>(height);
    out.pixels.assign(size_t{out.width} * out.height, MONO_DARK);
}

// Hercules graphics: the CRT controller decides how much shows. Each
// character row of (maximum scan line + 1) lines starts at the row's
// memory address times two; its scan lines come from the four banks.
void hercules_picture(rgb_picture& out)
{
    const uint8_t* crtc = mono_adapter.crtc;
    const uint32_t clocks = crtc[CRTC_HORIZONTAL_DISPLAYED];
    const uint32_t scan_lines = (crtc[CRTC_MAXIMUM_SCAN_LINE] & 0x1Fu) + 1;
    uint32_t width = clocks * HGC_PIXELS_A_CLOCK;
    uint32_t height = (crtc[CRTC_VERTICAL_DISPLAYED] & 0x7Fu) * scan_lines;
    width = width > PICTURE_SIDE_MAX ? PICTURE_SIDE_MAX : width;
    height = height > PICTURE_SIDE_MAX ? PICTURE_SIDE_MAX : height;
    blank(out, width, height);
    if ((mono_adapter.mode_control & HGC_MODE_VIDEO_ENABLE) == 0)
        return;
    const uint32_t page = (mono_adapter.mode_control & HGC_MODE_PAGE1) ? uint32_t{HGC_PAGE_BYTES} : 0u;
    const uint32_t start = (uint32_t{crtc[CRTC_START_ADDRESS_HIGH]} << 8) | crtc[CRTC_START_ADDRESS_LOW];
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t row_address = start + (y / scan_lines) * clocks;
        const uint32_t line = page + (((y % scan_lines) & 3) * HGC_BANK_BYTES + row_address * 2) % HGC_PAGE_BYTES;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t byte = video_memory.ram[(line + x / 8) % sizeof video_memory.ram];
            if (byte & (0x80u >> (x % 8)))
                out.pixels[y * width + x] = MONO_BRIGHT; // a lit pixel at full brightness
        }
    }
}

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
    blank(out, one_bit ? 640 : 320, CGA_LINES);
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
            out.pixels[y * out.width + x] = rgbi[colours[cga_pixel_value(x, y, one_bit)]];
    }
}

// A pixel value through the attribute controller to the attached display.
uint32_t ega_colour(uint8_t value, bool lines_200)
{
    const uint8_t entry = ega_device.palette[value & ega_device.colour_plane_enable & 0x0F];
    if (ega_device.mono_display) {
        // Bit 3 is the video signal, bit 4 intensity: intensity without
        // video stays dark.
        if ((entry & 0x08) == 0)
            return MONO_DARK;
        return (entry & 0x10) ? MONO_BRIGHT : MONO_NORMAL;
    }
    if (lines_200)
        return rgbi[(entry & 0x07) | ((entry & 0x10) ? 0x08 : 0)];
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

void ega_picture(rgb_picture& out)
{
    const uint8_t mode = video_bios.mode;
    if (!ega_planar_mode(mode)) {
        // Modes 4 to 6: the CGA layout at B8000h through the palette.
        const bool one_bit = mode == BIOS_MODE_640X200_2;
        blank(out, one_bit ? 640 : 320, CGA_LINES);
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
    blank(out, g.width, g.height);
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

} // namespace

uint32_t rgbi_colour(uint8_t colour)
{
    return rgbi[colour & 0x0F];
}

bool graphics_picture(rgb_picture& out)
{
    if (mono_adapter.hercules) {
        if (!mono_adapter_graphics())
            return false;
        hercules_picture(out);
        return true;
    }
    if (video_mode_is_text(video_bios.mode))
        return false;
    if (ega_device.present) {
        ega_picture(out);
        return true;
    }
    if (!cga_device.present || (cga_device.mode_control & CGA_MODE_GRAPHICS) == 0)
        return false;
    cga_picture(out);
    return true;
}

bool write_png(const std::string& path, const rgb_picture& p)
{
    std::vector<uint8_t> bytes(p.pixels.size() * 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        bytes[3 * i] = static_cast<uint8_t>(p.pixels[i] >> 16);
        bytes[3 * i + 1] = static_cast<uint8_t>(p.pixels[i] >> 8);
        bytes[3 * i + 2] = static_cast<uint8_t>(p.pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = p.width;
    image.height = p.height;
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool read_png(const std::string& path, rgb_picture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width > 0xFFFF || image.height > 0xFFFF) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<uint16_t>(image.width);
    out.height = static_cast<uint16_t>(image.height);
    out.pixels.resize(size_t{out.width} * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return true;
}
