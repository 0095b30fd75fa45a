// EGA planar renderer (BIOS modes 14 and 15): A000h, 80 bytes a line in each
// of four planes. Each byte is painted through the graphics controller in
// write mode 2: a read loads the latches, the bit mask picks the pixels
// that take the colour written, the others keep their latched value.
#include "bigprint.h"

enum : uint8_t {
    GC_MODE = 5,              // write mode in bits 0-1, read mode in bit 3
    GC_DATA_ROTATE = 3,       // rotate count in bits 0-2, function in bits 3-4
    GC_COLOUR_DONT_CARE = 7,
    GC_BIT_MASK = 8,
    GC_WRITE_MODE_2 = 0x02,
    GC_READ_MODE_1 = 0x08,    // colour compare
    GC_REPLACE_NO_ROTATE = 0x00,
    GC_COMPARE_NO_PLANE = 0x00, // every read in read mode 1 returns FFh
    GC_COMPARE_ALL_PLANES = 0x0F,
    GC_ALL_BITS = 0xFF,
    GC_DEFAULT_MODE = 0x00,   // write mode 0, read mode 0
};

static void graphics_controller(uint8_t index, uint8_t value)
{
    pc_port_out_word(EGA_GRAPHICS_INDEX, static_cast<uint16_t>(index | (value << 8)));
}

// The pixels of the bit mask in one byte take the colour.
static void paint(far_address at, uint8_t mask, uint8_t colour)
{
    graphics_controller(GC_BIT_MASK, mask);
    (void)pc_video_read_byte(at); // loads the latches; the value itself is not needed
    pc_video_write_byte(at, colour);
}

void draw_ega_glyph(uint16_t y, uint16_t x, uint16_t rows, uint16_t width, const uint8_t* glyph, uint16_t colours,
                    uint16_t line_length)
{
    const uint8_t foreground = static_cast<uint8_t>(colours & 0xFF);
    const uint8_t background = static_cast<uint8_t>(colours >> 8);
    uint16_t address = static_cast<uint16_t>(y * line_length + x / 8);
    graphics_controller(GC_MODE, GC_WRITE_MODE_2 | GC_READ_MODE_1);
    graphics_controller(GC_DATA_ROTATE, GC_REPLACE_NO_ROTATE);
    graphics_controller(GC_COLOUR_DONT_CARE, GC_COMPARE_NO_PLANE);
    const bool half_byte = (x % 8) != 0;
    for (uint16_t r = 0; r < rows; ++r) {
        uint16_t bits = static_cast<uint16_t>((glyph[2 * r] << 8) | glyph[2 * r + 1]);
        const far_address byte0 = make_far(EGA_VIDEO_SEGMENT, address);
        const far_address byte1 = make_far(EGA_VIDEO_SEGMENT, static_cast<uint16_t>(address + 1));
        uint8_t high;
        uint8_t low;
        uint8_t high_clear;
        uint8_t low_clear;
        if (half_byte) {
            // A 12-pixel cell 4 pixels into its first byte.
            bits = static_cast<uint16_t>(bits >> 4);
            high = static_cast<uint8_t>(bits >> 8);
            low = static_cast<uint8_t>(bits & 0xFF);
            high_clear = static_cast<uint8_t>(high ^ 0x0F);
            low_clear = static_cast<uint8_t>(low ^ 0xFF);
        } else {
            high = static_cast<uint8_t>(bits >> 8);
            low = static_cast<uint8_t>(bits & 0xFF);
            high_clear = static_cast<uint8_t>(high ^ 0xFF);
            low_clear = static_cast<uint8_t>(low ^ (width == 12 ? 0xF0 : 0xFF));
        }
        paint(byte0, high, foreground);
        paint(byte0, high_clear, background);
        paint(byte1, low, foreground);
        paint(byte1, low_clear, background);
        address = static_cast<uint16_t>(address + line_length);
    }
    graphics_controller(GC_BIT_MASK, GC_ALL_BITS);
    graphics_controller(GC_MODE, GC_DEFAULT_MODE);
    graphics_controller(GC_DATA_ROTATE, GC_REPLACE_NO_ROTATE);
    graphics_controller(GC_COLOUR_DONT_CARE, GC_COMPARE_ALL_PLANES);
}
