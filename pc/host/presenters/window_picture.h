// The picture a presenter shows: the display in graphics or text, with the
// reader's colour scheme applied.
#ifndef PC_HOST_WINDOW_PICTURE_H
#define PC_HOST_WINDOW_PICTURE_H

#include <cstdint>

#include "settings.h"
#include "video/picture.h"

// The picture the display shows now at the mode's own resolution; mono is
// set when the adapter drives a monochrome display.
void display_picture(rgb_picture& out, bool& mono, const colour_scheme& scheme);

// Recolours a picture: each of the 16 RGBI colours becomes the scheme's.
void apply_colour_scheme(rgb_picture& p, bool mono, const colour_scheme& scheme);
// What black (the background and the border around the picture) becomes.
uint32_t scheme_background(bool mono, const colour_scheme& scheme);

#endif
