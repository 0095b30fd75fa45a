// Text modes drawn as the adapter's character generator draws them: the
// cell size of the adapter's own font, 16 colours or the monochrome
// attributes.
#ifndef PC_HOST_TEXT_PICTURE_H
#define PC_HOST_TEXT_PICTURE_H

#include <cstdint>

#include "video/picture.h"

struct text_cell_shape {
    uint8_t width = 8;     // pixels of a cell, 9 on a monochrome display
    uint8_t height = 14;   // scan lines of a cell
    bool mono = false;     // monochrome attributes (underline, reverse, invisible)
    uint16_t lines = 0;    // scan lines the monitor shows, at least rows * height
};

// The cell of the text mode in the snapshot, by adapter and rows.
text_cell_shape text_cell_shape_of(const screen_snapshot& s);

// Colours of one cell as RGBI indices, from its attribute (a monochrome
// display's levels are 0 off, 7 normal and 15 bright, as mono_attribute_look
// gives them).
struct text_cell_colours {
    uint8_t foreground = 7; // index of lit pixels
    uint8_t background = 0; // index of the rest
    bool underline = false; // monochrome foreground 001 (01h, 09h, 71h ...): a line under the cell
};
text_cell_colours cell_colours_of(uint8_t attribute, bool mono);

enum : uint8_t {
    MONO_UNDERLINE_ROW = 12, // scan line of the underline in a 14-line cell
};

#endif
