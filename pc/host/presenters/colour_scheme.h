// How the text attributes' colours are shown: the PC's own colours, or a
// scheme for readers who need more contrast (BIGPRINT_COLOURS). The
// programs' attributes never change; the presenters ask here what to show.
#ifndef PC_HOST_COLOUR_SCHEME_H
#define PC_HOST_COLOUR_SCHEME_H

#include <cstdint>
#include <string>

enum class colour_scheme_kind {
    pc,            // the PC's own colours
    high_contrast, // every colour at 7:1 or more on its ground
    inverse,       // dark letters on a light ground
    pair,          // every colour class in one foreground/background pair
};

struct colour_scheme {
    colour_scheme_kind kind = colour_scheme_kind::pc; // BIGPRINT_COLOURS
    uint8_t pair_foreground = 7;                      // PC colour number, pair only
    uint8_t pair_background = 0;                      // PC colour number, pair only
};

// The scheme in force (pc until read_colour_scheme finds another).
extern colour_scheme active_colour_scheme;

// The 16 PC colours by number: 0 black, 1 blue, ... 14 yellow, 15 white.
uint32_t pc_colour_rgb(uint8_t colour);
// The PC colour nearest to a colour (0xRRGGBB), by squared distance.
uint8_t nearest_pc_colour(uint32_t rgb);
const char* pc_colour_name(uint8_t colour);

// BIGPRINT_COLOURS: pc | high-contrast | inverse | FG-on-BG (two of the 16
// colour names, e.g. yellow-on-black). On a bad value returns false with a
// one-line message naming the variable and the values it accepts.
bool parse_colour_scheme(const char* value, colour_scheme& out, std::string& error);
bool read_colour_scheme(std::string& error); // from the environment into active_colour_scheme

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
cell_colours scheme_colours(uint8_t attribute, bool mono, const colour_scheme& scheme = active_colour_scheme);

// The same as 0xRRGGBB.
uint32_t scheme_rgb(uint8_t attribute, bool foreground, bool mono,
                    const colour_scheme& scheme = active_colour_scheme);

// WCAG contrast ratio of two 0xRRGGBB colours (1 to 21).
double contrast_ratio(uint32_t a, uint32_t b);

#endif
