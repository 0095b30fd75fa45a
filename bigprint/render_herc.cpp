// Hercules graphics renderers: page 0 at B000h, 90 bytes a line, bit 7 the
// leftmost pixel, lines in four interleaved banks of 8 KB (line L in bank
// L mod 4).
#include "bigprint.h"
#include "fonts/fonts.h"

enum : uint16_t {
    HGC_BANK_BYTES = 0x2000, // one bank: every fourth line
    HGC_BANKS_END = 0x8000,  // past bank 3: the next group of four lines
    HGC_LINE_BYTES = 90,     // 720 pixels
    HGC_BANKS = 4,
};

static uint16_t herc_line_address(uint16_t line)
{
    return static_cast<uint16_t>((line % HGC_BANKS) * HGC_BANK_BYTES + (line / HGC_BANKS) * HGC_LINE_BYTES);
}

// One pixel per glyph pixel, cells 12 or 16 wide. A 12-pixel cell at an odd
// column starts 4 pixels into a byte; the nibbles kept by the masks below
// belong to the neighbouring cells, so cells may be drawn in any order.
void draw_herc_glyph(uint16_t y, uint16_t x, uint16_t rows, uint16_t width, const uint8_t* glyph)
{
    uint16_t line_base = static_cast<uint16_t>((y / HGC_BANKS) * HGC_LINE_BYTES + x / 8);
    uint16_t address = static_cast<uint16_t>((y % HGC_BANKS) * HGC_BANK_BYTES + line_base);
    const bool half_byte = (x % 8) != 0;
    for (uint16_t r = 0; r < rows; ++r) {
        uint16_t bits = static_cast<uint16_t>((glyph[2 * r] << 8) | glyph[2 * r + 1]);
        const far_address byte0 = make_far(MONO_VIDEO_SEGMENT, address);
        const far_address byte1 = make_far(MONO_VIDEO_SEGMENT, static_cast<uint16_t>(address + 1));
        if (half_byte) {
            bits = static_cast<uint16_t>(bits >> 4);
            pc_video_write_byte(byte0, static_cast<uint8_t>((pc_video_read_byte(byte0) & 0xF0) | (bits >> 8)));
            pc_video_write_byte(byte1, static_cast<uint8_t>(bits & 0xFF));
        } else {
            pc_video_write_byte(byte0, static_cast<uint8_t>(bits >> 8));
            uint8_t low = static_cast<uint8_t>(bits & 0xFF);
            if (width == 12)
                low = static_cast<uint8_t>((pc_video_read_byte(byte1) & 0x0F) | low);
            pc_video_write_byte(byte1, low);
        }
        address = static_cast<uint16_t>(address + HGC_BANK_BYTES);
        if (address >= HGC_BANKS_END) {
            line_base = static_cast<uint16_t>(line_base + HGC_LINE_BYTES);
            address = line_base;
        }
    }
}

// Every glyph pixel 2 by 2: FONT16 in 32 by 32 cells (type 4), FONT12 in
// 24 by 28 cells (type 7). Whole bytes, lit or dark, with no read.
void draw_herc_double_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    (void)attribute; // one colour: every class is drawn alike
    const bool wide = screen_state.renderer == renderer_herc_double16;
    const uint8_t* glyph = wide ? FONT16 + character * FONT16_GLYPH_BYTES : FONT12 + character * FONT12_GLYPH_BYTES;
    const uint16_t bytes = static_cast<uint16_t>(screen_state.cell_width / 8);
    const uint16_t first = static_cast<uint16_t>(column * bytes);
    const uint16_t y = static_cast<uint16_t>(row * (screen_state.cell_height + screen_state.line_gap));
    const uint16_t segment = far_segment(screen_state.video_seg);
    const uint16_t base = far_offset(screen_state.video_seg);
    const uint16_t glyph_rows = static_cast<uint16_t>(screen_state.cell_height / 2);
    for (uint16_t r = 0; r < glyph_rows; ++r) {
        const uint8_t high = glyph[2 * r];
        const uint8_t low = glyph[2 * r + 1];
        uint8_t out[4];
        out[0] = expand_px3[high >> 4];
        out[1] = expand_px3[high & 0x0F];
        out[2] = expand_px3[low >> 4];
        out[3] = expand_px3[low & 0x0F];
        for (uint16_t twice = 0; twice < 2; ++twice) {
            const uint16_t line = static_cast<uint16_t>(y + 2 * r + twice);
            const uint16_t at = static_cast<uint16_t>(base + herc_line_address(line) + first);
            for (uint16_t b = 0; b < bytes; ++b)
                pc_video_write_byte(make_far(segment, static_cast<uint16_t>(at + b)), out[b]);
        }
    }
}
