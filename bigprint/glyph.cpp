// Drawing one large character: the dispatch to the renderer of the mode in
// force, the video store, and the text-mode renderer of half blocks. The
// graphics renderers are in render_*.cpp.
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

enum : uint16_t {
    EGA_LINE_BYTES = 80, // modes 14 and 15
};

// The glyph of a one-pixel-per-pixel renderer: FONT12 for 12-pixel cells,
// FONT16 otherwise.
static const uint8_t* cell_glyph(uint8_t character)
{
    if (screen_state.cell_width == 12)
        return FONT12 + character * FONT12_GLYPH_BYTES;
    return FONT16 + character * FONT16_GLYPH_BYTES;
}

void draw_glyph(uint16_t column, uint16_t row, uint8_t character, uint8_t attribute)
{
    const uint16_t x = static_cast<uint16_t>(column * screen_state.cell_width);
    const uint16_t y = static_cast<uint16_t>(row * (screen_state.cell_height + screen_state.line_gap));
    switch (screen_state.renderer) {
    case renderer_text:
        draw_block_glyph8(column, row, character, attribute);
        break;
    case renderer_herc:
        draw_herc_glyph(y, x, screen_state.cell_height, screen_state.cell_width, cell_glyph(character));
        break;
    case renderer_cga2:
        draw_cga2_glyph(column, row, character, attribute);
        break;
    case renderer_herc_double16:
    case renderer_herc_double12:
        draw_herc_double_glyph(column, row, character, attribute);
        break;
    case renderer_cga4_16:
    case renderer_cga4_12:
        draw_cga4_glyph(column, row, character, attribute);
        break;
    case renderer_ega: {
        const uint16_t colours = static_cast<uint16_t>((attribute & 0x0F) | ((attribute >> 4) << 8));
        draw_ega_glyph(y, x, screen_state.cell_height, screen_state.cell_width, cell_glyph(character), colours,
                       EGA_LINE_BYTES);
        break;
    }
    default:
        break; // no renderer has this number: nothing is drawn
    }
}
