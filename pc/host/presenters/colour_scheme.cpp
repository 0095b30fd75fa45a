#include "presenters/colour_scheme.h"

#include <cmath>
#include <utility>

#include "video/rgbi.h"
#include "video/text_picture.h"

namespace {

enum : uint8_t {
    BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHT_GREY = 7,
    DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11, LIGHT_RED = 12, LIGHT_MAGENTA = 13,
    YELLOW = 14, WHITE = 15,
};

// High contrast: letters on black become a colour of at least 7:1 on black
// (no blue, no dark colours); the light grey of ordinary text becomes white.
const uint8_t high_contrast_on_black[16] = {
    BLACK,      LIGHT_CYAN,  LIGHT_GREEN, LIGHT_CYAN, YELLOW,     LIGHT_MAGENTA, YELLOW, WHITE,
    LIGHT_GREY, LIGHT_CYAN,  LIGHT_GREEN, LIGHT_CYAN, YELLOW,     LIGHT_MAGENTA, YELLOW, WHITE,
};

// Inverse: letters on white take the dark form of their colour where that
// reads at 7:1 or more on white (blue, red), else black or dark grey.
const uint8_t inverse_on_white[16] = {
    WHITE,  BLUE, DARK_GREY, DARK_GREY, RED, DARK_GREY, DARK_GREY, BLACK,
    BLACK,  BLUE, DARK_GREY, DARK_GREY, RED, DARK_GREY, DARK_GREY, BLACK,
};

struct base_look {
    uint8_t ink;      // PC colour of the letters as the PC shows them
    uint8_t ground;   // PC colour of the ground
    bool underline;
    bool invisible;
};

// The attribute as the adapter's character generator shows it.
base_look pc_look(uint8_t attribute, bool mono)
{
    const text_cell_colours c = cell_colours_of(attribute, mono);
    return {c.foreground, c.background, c.underline, c.foreground == c.background};
}

double linear(uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb)
{
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

} // namespace

cell_colours scheme_colours(uint8_t attribute, bool mono, const colour_scheme& scheme)
{
    const base_look pc = pc_look(attribute, mono);
    cell_colours out;
    out.underline = pc.underline;
    out.invisible = pc.invisible;
    // Ground: dark (black) or a highlight (any other colour).
    const bool on_black = pc.ground == BLACK;
    switch (scheme.kind) {
    case colour_scheme_kind::pc:
        out.foreground = pc.ink;
        out.background = pc.ground;
        break;
    case colour_scheme_kind::high_contrast:
        if (mono) { // the monochrome display's own shades already read at 9:1 and more
            out.foreground = pc.ink;
            out.background = pc.ground;
        } else if (on_black) {
            out.foreground = high_contrast_on_black[pc.ink];
            out.background = BLACK;
        } else {
            out.foreground = BLACK;
            out.background = WHITE;
        }
        break;
    case colour_scheme_kind::inverse:
        if (on_black) {
            out.foreground = mono ? static_cast<uint8_t>(pc.ink == WHITE ? BLACK : DARK_GREY) : inverse_on_white[pc.ink];
            out.background = WHITE;
        } else {
            out.foreground = WHITE;
            out.background = BLACK;
        }
        break;
    case colour_scheme_kind::pair:
        out.foreground = on_black ? scheme.pair_foreground : scheme.pair_background;
        out.background = on_black ? scheme.pair_background : scheme.pair_foreground;
        break;
    }
    if (out.invisible)
        out.foreground = out.background;
    return out;
}

uint32_t scheme_rgb(uint8_t attribute, bool foreground, bool mono, const colour_scheme& scheme)
{
    const cell_colours c = scheme_colours(attribute, mono, scheme);
    return rgbi_colour(foreground ? c.foreground : c.background);
}

double contrast_ratio(uint32_t a, uint32_t b)
{
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
