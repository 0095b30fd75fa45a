/*
 * Builds the picture a presenter shows from a display snapshot: graphics modes take the adapter's
 * picture, text modes render the cells, and then each pixel holding one of the 16 RGBI colours
 * takes the scheme's colour.
 */
#include "presenters/window_picture.h"

#include "presenters/colour_scheme.h"
#include "video/display_state.h"
#include "video/rgbi.h"
#include "video/text_picture.h"

void display_picture(rgb_picture& out, bool& mono, const colour_scheme& scheme)
{
    const screen_snapshot s = take_snapshot();
    mono = adapter_is_mono(s.adapter);
    if (s.graphics) {
        if (!graphics_picture(out)) {
            out.width = 640;
            // With no graphics picture to take, the picture is all black: 640 by 350 on a
            // monochrome adapter, 640 by 200 otherwise.
            out.height = mono ? 350 : 200;
            out.pixels.assign(size_t{out.width} * out.height, rgbi_colour(0));
        }
    } else {
        text_picture(s, out);
    }
    apply_colour_scheme(out, mono, scheme);
}

void apply_colour_scheme(rgb_picture& p, bool mono, const colour_scheme& scheme)
{
    if (scheme.kind == colour_scheme_kind::pc)
        return;
    // Each PC colour as the scheme shows letters of that colour on black;
    // black as the scheme's ground.
    uint32_t from[16];
    uint32_t to[16];
    for (uint8_t i = 0; i < 16; ++i) {
        from[i] = rgbi_colour(i);
        to[i] = i == 0 ? scheme_background(mono, scheme) : scheme_rgb(i, true, mono, scheme);
    }
    // The first matching colour ends the search; a pixel matching none of the 16 keeps its value.
    for (uint32_t& px : p.pixels) {
        for (int i = 0; i < 16; ++i) {
            if (px == from[i]) {
                px = to[i];
                break;
            }
        }
    }
}

uint32_t scheme_background(bool mono, const colour_scheme& scheme) { return scheme_rgb(0x07, false, mono, scheme); }
