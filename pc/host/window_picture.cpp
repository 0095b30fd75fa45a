/*
 * Chooses text or graphics drawing from a snapshot, then applies the colour scheme.
 */
#include "window_picture.h"

#include "display_state.h"
#include "machine.h"
#include "text_picture.h"

void display_picture(rgb_picture& out, bool& mono)
{
    const screen_snapshot s = take_snapshot();
    mono = adapter_is_mono(machine.adapter);
    if (s.graphics) {
        if (!graphics_picture(out)) {
            // With no graphics picture, falls back to a black frame of 640 by 350 on monochrome,
            // or 640 by 200 otherwise.
            out.width = 640;
            out.height = mono ? 350 : 200;
            out.pixels.assign(size_t{out.width} * out.height, rgbi_colour(0));
        }
    } else {
        text_picture(s, out);
    }
    apply_colour_scheme(out, mono);
}

void apply_colour_scheme(rgb_picture&, bool) {}

uint32_t scheme_background(bool) { return rgbi_colour(0); }
