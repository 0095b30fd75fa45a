#include "video/rgbi.h"

namespace {

// Each gun's dark level is AAh and intensity adds 55h; the IBM colour
// monitor halves the green of colour 6, which makes it brown.
const uint32_t palette[RGBI_COLOURS] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

const char* const names[RGBI_COLOURS] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light-grey",
    "dark-grey", "light-blue", "light-green", "light-cyan", "light-red", "light-magenta", "yellow", "white",
};

} // namespace

uint32_t rgbi_colour(uint8_t colour) { return palette[colour & 0x0F]; }

const char* rgbi_colour_name(uint8_t colour) { return names[colour & 0x0F]; }

uint8_t nearest_rgbi_colour(uint32_t rgb)
{
    uint8_t best = 0;
    long best_distance = -1;
    for (uint8_t i = 0; i < RGBI_COLOURS; ++i) {
        const uint32_t p = palette[i];
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long diff = long((rgb >> shift) & 0xFF) - long((p >> shift) & 0xFF);
            d += diff * diff;
        }
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}
