// What the monochrome card shows: its text attributes, and Hercules
// graphics.
#include "video/picture.h"

#include "video/mono_adapter.h"
#include "video/video_memory.h"

namespace {

enum : uint32_t {
    HGC_PAGE_BYTES = 0x8000,   // page 0 at B0000h, page 1 at B8000h
    HGC_BANK_BYTES = 0x2000,   // scan line n of a character row is in bank n mod 4
    HGC_PIXELS_A_CLOCK = 16,   // a graphics character clock is two bytes
    PICTURE_SIDE_MAX = 2048,   // a controller programmed far off the mode shows no more than this
};

enum : uint8_t {
    MDA_ATTRIBUTE_FOREGROUND = 0x07, // bits 0-2
    MDA_ATTRIBUTE_INTENSITY = 0x08,  // bit 3: bright letters
    MDA_ATTRIBUTE_BACKGROUND = 0x70, // bits 4-6
    MDA_UNDERLINE_FOREGROUND = 0x01,
    MDA_REVERSE_BACKGROUND = 0x70,
    MONO_LEVEL_DARK = 0,             // RGBI levels of the monochrome display
    MONO_LEVEL_NORMAL = 7,
    MONO_LEVEL_BRIGHT = 15,
};

} // namespace

mono_cell_look mono_attribute_look(uint8_t attribute)
{
    const uint8_t foreground = attribute & MDA_ATTRIBUTE_FOREGROUND;
    const uint8_t background = attribute & MDA_ATTRIBUTE_BACKGROUND;
    mono_cell_look look;
    if (foreground == 0 && background == 0) {
        look.ink = MONO_LEVEL_DARK; // 00h, 08h, 80h, 88h: nothing shows
    } else if (foreground == 0 && background == MDA_REVERSE_BACKGROUND) {
        look.ink = MONO_LEVEL_DARK; // 70h, 78h, F0h, F8h: dark letters on a lit cell
        look.ground = MONO_LEVEL_NORMAL;
    } else {
        look.ink = (attribute & MDA_ATTRIBUTE_INTENSITY) != 0 ? MONO_LEVEL_BRIGHT : MONO_LEVEL_NORMAL;
        look.underline = foreground == MDA_UNDERLINE_FOREGROUND;
    }
    return look;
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
    blank_picture(out, width, height);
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

