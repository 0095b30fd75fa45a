// How the text attributes' colours are shown under the reader's colour
// scheme (BIGPRINT_COLOURS, see settings.h). The programs' attributes never
// change; the presenters ask here what to show.
#ifndef PC_HOST_COLOUR_SCHEME_H
#define PC_HOST_COLOUR_SCHEME_H

#include <cstdint>

#include "settings.h"

// How one text cell of the given attribute looks under a scheme. mono: the
// attribute is a monochrome display's (normal, bright, underline, reverse,
// invisible), else a colour one (foreground low nibble, background bits 4-6;
// bit 7 is blink and is not shown).
struct cell_colours {
    uint8_t foreground = 7;  // PC colour number of the letters
    uint8_t background = 0;  // PC colour number of the ground
    bool underline = false;  // monochrome underline attributes
    bool invisible = false;  // letters in the colour of the ground
};
cell_colours scheme_colours(uint8_t attribute, bool mono, const colour_scheme& scheme);

// The same as 0xRRGGBB.
uint32_t scheme_rgb(uint8_t attribute, bool foreground, bool mono, const colour_scheme& scheme);

// WCAG contrast ratio of two 0xRRGGBB colours (1 to 21).
double contrast_ratio(uint32_t a, uint32_t b);

#endif
