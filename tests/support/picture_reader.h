// Reads pictures of a text screen back into cells, as a person sees them:
// each cell's top and bottom halves lit or dark (the half blocks the large
// letters are made of) in the colour they show, so that the screen reader
// can read the large letters off a picture or a screenshot.
#ifndef TESTS_SUPPORT_PICTURE_READER_H
#define TESTS_SUPPORT_PICTURE_READER_H

#include <cstdint>
#include <string>

#include "video/display_state.h"
#include "video/picture.h"
#include "screen_reader.h"
#include "settings.h"
#include "video/text_picture.h"

// The RGBI index of a colour of the standard palette, -1 if none.
inline int rgbi_index_of(uint32_t rgb)
{
    for (uint8_t i = 0; i < 16; ++i) {
        if (rgbi_colour(i) == rgb)
            return i;
    }
    return -1;
}

// The adapter a dump names.
inline display_adapter adapter_named(const std::string& name)
{
    host_settings s;
    std::string error;
    parse_setting("BIGPRINT_ADAPTER", name.c_str(), s, error);
    return s.adapter;
}

// The snapshot a dump holds, for drawing it.
inline screen_snapshot snapshot_of(const screen_dump& d)
{
    screen_snapshot s;
    s.mode = d.get("mode");
    s.adapter = adapter_named(d.get("adapter"));
    s.columns = d.columns;
    s.rows = d.rows;
    s.cells = d.cells;
    return s;
}

// A text picture of the given adapter and geometry read back into cells:
// blanks, upper and lower half blocks and full blocks, '?' where a half is
// neither wholly lit nor wholly dark. The ink of each large letter (8 by 4
// cells) is given to its blank cells too, as a reader takes the letter's
// colour for the whole cell.
inline screen_dump read_text_picture(const rgb_picture& p, const std::string& adapter, uint16_t columns, uint16_t rows)
{
    screen_dump d;
    d.header["adapter"] = adapter;
    d.header["cols"] = std::to_string(columns);
    d.header["rows"] = std::to_string(rows);
    d.columns = columns;
    d.rows = rows;
    d.cells.assign(size_t{columns} * rows, 0x0720);
    screen_snapshot shape_of;
    shape_of.adapter = adapter_named(adapter);
    shape_of.columns = columns;
    shape_of.rows = rows;
    const text_cell_shape shape = text_cell_shape_of(shape_of);
    const uint32_t black = rgbi_colour(0);
    for (uint16_t r = 0; r < rows; ++r) {
        for (uint16_t c = 0; c < columns; ++c) {
            uint32_t ink = black;
            bool half_lit[2] = {false, false};
            bool half_mixed[2] = {false, false};
            for (int half = 0; half < 2; ++half) {
                int lit = 0;
                int dark = 0;
                const int top = half == 0 ? 0 : shape.height / 2;
                const int bottom = half == 0 ? shape.height / 2 : shape.height;
                for (int y = top; y < bottom; ++y) {
                    for (int x = 0; x < shape.width; ++x) {
                        const size_t at = size_t(r * shape.height + y) * p.width + size_t(c * shape.width + x);
                        const uint32_t px = at < p.pixels.size() ? p.pixels[at] : black;
                        if (px == black) {
                            ++dark;
                        } else {
                            ++lit;
                            ink = px;
                        }
                    }
                }
                half_lit[half] = lit > 0 && dark == 0;
                half_mixed[half] = lit > 0 && dark > 0;
            }
            uint8_t code = ' ';
            if (half_mixed[0] || half_mixed[1])
                code = '?';
            else if (half_lit[0] && half_lit[1])
                code = 219;
            else if (half_lit[0])
                code = 223;
            else if (half_lit[1])
                code = 220;
            const int index = rgbi_index_of(ink);
            const uint8_t attribute = code == ' ' ? 0x07 : static_cast<uint8_t>(index < 0 ? 0xFF : index);
            d.cells[size_t{r} * columns + c] = static_cast<uint16_t>(code | (attribute << 8));
        }
    }
    for (uint16_t top = 0; top + 4 <= rows; top = static_cast<uint16_t>(top + 4)) {
        for (uint16_t left = 0; left + 8 <= columns; left = static_cast<uint16_t>(left + 8)) {
            uint16_t ink_attribute = 0;
            for (int k = 0; k < 32 && ink_attribute == 0; ++k) {
                const uint16_t cell = d.cells[size_t(top + k / 8) * columns + size_t(left + k % 8)];
                if ((cell & 0xFF) != ' ')
                    ink_attribute = cell & 0xFF00;
            }
            if (ink_attribute == 0)
                continue;
            for (int k = 0; k < 32; ++k) {
                uint16_t& cell = d.cells[size_t(top + k / 8) * columns + size_t(left + k % 8)];
                if ((cell & 0xFF) == ' ')
                    cell = static_cast<uint16_t>(' ' | ink_attribute);
            }
        }
    }
    return d;
}

#endif
