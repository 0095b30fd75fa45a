/*
 * Draws a text-mode snapshot pixel by pixel. text_cell_shape_of picks the cell size and the
 * monitor's lines from the adapter and the row count. cell_colours_of turns each attribute into
 * RGBI indices, going through mono_attribute_look on a monochrome display. text_picture then draws
 * every cell from the 8x8 or the 8x14 character generator.
 */
#include "video/text_picture.h"

#include "video/mono_adapter.h"
#include "video/text_picture_font.h"

namespace {

enum : uint8_t {
    ATTRIBUTE_FOREGROUND = 0x0F,  // bits 0-3
    ATTRIBUTE_BACKGROUND = 0x70,  // bits 4-6 (bit 7 blinks while blink is enabled)
    NINTH_COLUMN_FIRST = 0xC0,    // codes whose 8th column repeats into the 9th
    NINTH_COLUMN_LAST = 0xDF,
};

} // namespace

text_cell_shape text_cell_shape_of(const screen_snapshot& s)
{
    text_cell_shape shape;
    if (adapter_is_mono(s.adapter)) {
        shape.width = 9;
        shape.height = 14;
        shape.mono = true;
    } else if (s.adapter == display_adapter::cga) {
        shape.height = 8;
    } else {
        // The EGA's 8x14 font on an enhanced colour display; its 8x8 font for
        // 43 and 50 lines.
        shape.height = s.rows > 25 ? 8 : 14;
    }
    // For example, an EGA with 43 rows gets 8-line cells, and 43 × 8 = 344 lines is raised to 350
    // below; a CGA's 25 × 8 = 200 stays as it is.
    shape.lines = static_cast<uint16_t>(s.rows * shape.height);
    if (s.adapter != display_adapter::cga && shape.lines < 350)
        shape.lines = 350; // the enhanced and monochrome monitors show 350 lines
    return shape;
}

text_cell_colours cell_colours_of(uint8_t attribute, bool mono)
{
    text_cell_colours c;
    if (!mono) {
        c.foreground = attribute & ATTRIBUTE_FOREGROUND;
        // Bit 7 is masked off, so a blinking 9Eh gives foreground 14 on background 1.
        c.background = static_cast<uint8_t>((attribute & ATTRIBUTE_BACKGROUND) >> 4);
        return c;
    }
    const mono_cell_look look = mono_attribute_look(attribute);
    c.foreground = look.ink;
    c.background = look.ground;
    c.underline = look.underline;
    return c;
}

void text_picture(const screen_snapshot& s, rgb_picture& out)
{
    const text_cell_shape shape = text_cell_shape_of(s);
    out.width = static_cast<uint16_t>(s.columns * shape.width);
    out.height = shape.lines;
    // Starts all black, which is also the whole picture when the display is disabled.
    out.pixels.assign(size_t{out.width} * out.height, rgbi_colour(0));
    if (!s.enabled)
        return;
    for (uint16_t row = 0; row < s.rows; ++row) {
        for (uint16_t column = 0; column < s.columns; ++column) {
            const uint16_t cell = s.cells[size_t{row} * s.columns + column];
            const uint8_t code = static_cast<uint8_t>(cell & 0xFF);
            const text_cell_colours colours = cell_colours_of(static_cast<uint8_t>(cell >> 8), shape.mono);
            const uint32_t ink = rgbi_colour(colours.foreground);
            const uint32_t paper = rgbi_colour(colours.background);
            // Only codes C0h-DFh copy their eighth column into the ninth; other codes leave the
            // ninth column as paper, and cells 8 wide never reach it.
            const bool ninth = code >= NINTH_COLUMN_FIRST && code <= NINTH_COLUMN_LAST;
            for (uint8_t y = 0; y < shape.height; ++y) {
                // Every cell height other than 8 is 14, so monochrome cells use the 8x14
                // generator.
                const uint8_t bits = shape.height == 8 ? CHARGEN_8X8[code][y] : CHARGEN_8X14[code][y];
                // The underline lights the whole cell row, ninth column included; monochrome cells
                // always have 14 lines, so row 12 exists.
                const bool underline = colours.underline && y == MONO_UNDERLINE_ROW;
                uint32_t* line = &out.pixels[(size_t{row} * shape.height + y) * out.width + size_t{column} * shape.width];
                for (uint8_t x = 0; x < shape.width; ++x) {
                    bool on = false;
                    if (x < 8)
                        on = (bits >> (7 - x)) & 1;
                    else
                        on = ninth && (bits & 1);
                    line[x] = (on || underline) ? ink : paper;
                }
            }
        }
    }
}
