// Drawing one large character: the dispatch to the renderer of the mode in
// force, the video store, and the text-mode renderer of half blocks.
#include "bigprint.h"
#include "fonts/fonts.h"

enum : uint8_t {
    CGA_STATUS_DISPLAY_INACTIVE = 0x01, // horizontal or vertical blanking
    CGA_STATUS_VERTICAL_RETRACE = 0x08,
    BLOCK_FULL = 219,
    BLOCK_UPPER_HALF = 223,
    BLOCK_LOWER_HALF = 220,
    BLOCK_EMPTY = 32,
};

void put_video_word(far_address target, uint16_t value)
{
    if (screen_state.adapter == cga) {
        pc_interrupts_off();
        while ((pc_port_in(CGA_STATUS) & (CGA_STATUS_DISPLAY_INACTIVE | CGA_STATUS_VERTICAL_RETRACE)) == 0) {
        }
        pc_video_write_word(target, value);
        pc_interrupts_on();
        return;
    }
    pc_video_write_word(target, value);
}

// Two vertically adjacent glyph pixels to one text cell.
static const uint8_t block_characters[4] = {
    BLOCK_EMPTY,      // upper off, lower off
    BLOCK_LOWER_HALF, // upper off, lower on
    BLOCK_UPPER_HALF, // upper on, lower off
    BLOCK_FULL,       // upper on, lower on
};

void draw_block_glyph8(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    const uint16_t line = static_cast<uint16_t>(screen_state.bios_columns * 2);
    const uint16_t top_left = static_cast<uint16_t>(
        far_offset(screen_state.video_seg) + row * 8 * screen_state.bios_columns + column * 16);
    const uint16_t segment = far_segment(screen_state.video_seg);
    const uint8_t* glyph = FONT08 + character * FONT08_GLYPH_BYTES;
    const uint16_t high = static_cast<uint16_t>(attribute << 8);
    for (uint8_t j = 0; j < 8; ++j) {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> j);
        for (uint8_t k = 0; k < 4; ++k) {
            const uint8_t upper = (glyph[2 * k] & mask) ? 2 : 0;
            const uint8_t lower = (glyph[2 * k + 1] & mask) ? 1 : 0;
            const uint16_t at = static_cast<uint16_t>(top_left + k * line + j * 2);
            put_video_word(make_far(segment, at), static_cast<uint16_t>(high | block_characters[upper | lower]));
        }
    }
}

void draw_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    switch (screen_state.renderer) {
    case renderer_text:
        draw_block_glyph8(column, row, character, attribute);
        break;
    default:
        break;
    }
}
