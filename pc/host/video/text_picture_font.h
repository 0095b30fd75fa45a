// The character generators of the text modes: code page 437 in the cell
// sizes of the adapters' own fonts, one byte a row, bit 7 leftmost.
#ifndef PC_HOST_TEXT_PICTURE_FONT_H
#define PC_HOST_TEXT_PICTURE_FONT_H

#include <cstdint>

extern const uint8_t CHARGEN_8X14[256][14]; // MDA, Hercules, EGA 25 lines (the 9th column added when drawn)
extern const uint8_t CHARGEN_8X8[256][8];   // CGA, EGA 43 and 50 lines

#endif
