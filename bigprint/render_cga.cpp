// CGA graphics renderers: 640 by 200 in two colours (BIOS mode 6) and
// 320 by 200 in four (mode 4), both at video_seg with 80 bytes a line,
// even lines in bank 0 and odd lines in bank 1, 8 KB further on.
#include "bigprint.h"
#include "fonts/fonts.h"

enum : uint16_t {
    CGA_BANK_BYTES = 0x2000, // bank 1 (odd lines) follows bank 0 (even lines)
    CGA_LINE_BYTES = 80,
};

enum : uint8_t {
    ATTRIBUTE_COLOUR_BITS = 0x07, // the four-colour modes look at bits 0-2 only
    COLOUR_LIGHT_GREY = 0x07,     // pixel value 3
    COLOUR_BLUE = 0x01,           // pixel value 1
};

// One pixel per glyph pixel: set pixels 1, clear pixels 0. Each row is
// stored as one word through put_video_word, which waits for the retrace.
void draw_cga2_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    (void)attribute; // two colours: every class is drawn alike
    const uint16_t width = screen_state.cell_width;
    const uint16_t x = static_cast<uint16_t>(column * width);
    const uint16_t y = static_cast<uint16_t>(row * (screen_state.cell_height + screen_state.line_gap));
    const uint8_t* glyph = width == 12 ? FONT12 + character * FONT12_GLYPH_BYTES : FONT16 + character * FONT16_GLYPH_BYTES;
    const uint16_t segment = far_segment(screen_state.video_seg);
    const uint16_t base = far_offset(screen_state.video_seg);
    const bool half_byte = (x % 8) != 0;
    for (uint16_t r = 0; r < screen_state.cell_height; ++r) {
        const uint16_t line = static_cast<uint16_t>(y + r);
        const uint16_t at = static_cast<uint16_t>(base + (line % 2) * CGA_BANK_BYTES + (line / 2) * CGA_LINE_BYTES + x / 8);
        const far_address byte0 = make_far(segment, at);
        const far_address byte1 = make_far(segment, static_cast<uint16_t>(at + 1));
        uint16_t bits = static_cast<uint16_t>((glyph[2 * r] << 8) | glyph[2 * r + 1]);
        uint8_t first;
        uint8_t second;
        if (half_byte) {
            bits = static_cast<uint16_t>(bits >> 4);
            first = static_cast<uint8_t>((pc_video_read_byte(byte0) & 0xF0) | (bits >> 8));
            second = static_cast<uint8_t>(bits & 0xFF);
        } else {
            first = static_cast<uint8_t>(bits >> 8);
            second = static_cast<uint8_t>(bits & 0xFF);
            if (width == 12)
                second = static_cast<uint8_t>((pc_video_read_byte(byte1) & 0x0F) | second);
        }
        put_video_word(byte0, static_cast<uint16_t>(first | (second << 8)));
    }
}

// Four colours, one pixel per glyph pixel: FONT16 in 16 by 16 cells (type
// 5), FONT12 in 12 by 14 cells (type 8). Set pixels take the value that the
// attribute's colour bits select, clear pixels 0; whole bytes are stored.
void draw_cga4_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    const bool wide = screen_state.renderer == renderer_cga4_16;
    const uint8_t* glyph = wide ? FONT16 + character * FONT16_GLYPH_BYTES : FONT12 + character * FONT12_GLYPH_BYTES;
    const uint8_t* expand = expand_px2;
    if ((attribute & ATTRIBUTE_COLOUR_BITS) == COLOUR_LIGHT_GREY)
        expand = expand_px3;
    else if ((attribute & ATTRIBUTE_COLOUR_BITS) == COLOUR_BLUE)
        expand = expand_px1;
    const uint16_t x = static_cast<uint16_t>(column * screen_state.cell_width);
    const uint16_t y = static_cast<uint16_t>(row * (screen_state.cell_height + screen_state.line_gap));
    // The row pitches of these levels are even, so y is an even line in
    // bank 0, whose address (y / 2) * 80 is y * 40.
    const uint16_t start = static_cast<uint16_t>(far_offset(screen_state.video_seg) + y * (CGA_LINE_BYTES / 2) + x / 4);
    const uint16_t segment = far_segment(screen_state.video_seg);
    // Each byte straight from the glyph's row: the viewer's progress row is
    // drawn after every piece of a file it loads.
    for (uint16_t k = 0; k < screen_state.cell_height / 2; ++k) {
        for (uint16_t bank = 0; bank < 2; ++bank) {
            const uint8_t* line = glyph + 2 * (2 * k + bank);
            const uint16_t at = static_cast<uint16_t>(start + bank * CGA_BANK_BYTES + k * CGA_LINE_BYTES);
            pc_video_write_byte(make_far(segment, at), expand[line[0] >> 4]);
            pc_video_write_byte(make_far(segment, static_cast<uint16_t>(at + 1)), expand[line[0] & 0x0F]);
            pc_video_write_byte(make_far(segment, static_cast<uint16_t>(at + 2)), expand[line[1] >> 4]);
            if (wide)
                pc_video_write_byte(make_far(segment, static_cast<uint16_t>(at + 3)), expand[line[1] & 0x0F]);
        }
    }
}
