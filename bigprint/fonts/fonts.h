// The three bitmap fonts and the pixel-expansion tables, one contiguous
// block of constant data: the FONT08 block, the FONT12 block, the FONT16
// block (258 entries each: a name entry, the glyphs of codes 0 to 255, a
// name entry), then expand_px3, expand_px1 and expand_px2 (16 bytes each).
#ifndef BIGPRINT_FONTS_FONTS_H
#define BIGPRINT_FONTS_FONTS_H

#include <stdint.h>

enum : uint16_t {
    FONT08_GLYPH_BYTES = 8,   // 8 rows of 1 byte, bit 7 leftmost
    FONT12_GLYPH_BYTES = 28,  // 14 rows of 2 bytes; pixels 12-15 always clear
    FONT16_GLYPH_BYTES = 32,  // 16 rows of 2 bytes
    FONT_BLOCK_ENTRIES = 258, // name entry, 256 glyphs, name entry
    FONT08_BLOCK_OFFSET = 0,
    FONT12_BLOCK_OFFSET = FONT08_BLOCK_OFFSET + FONT_BLOCK_ENTRIES * FONT08_GLYPH_BYTES,
    FONT16_BLOCK_OFFSET = FONT12_BLOCK_OFFSET + FONT_BLOCK_ENTRIES * FONT12_GLYPH_BYTES,
    EXPAND_TABLES_OFFSET = FONT16_BLOCK_OFFSET + FONT_BLOCK_ENTRIES * FONT16_GLYPH_BYTES,
    FONT_DATA_BYTES = EXPAND_TABLES_OFFSET + 3 * 16,
};

extern const uint8_t font_data[FONT_DATA_BYTES];

// Glyph tables indexed by code × glyph size (the entry after the name).
inline const uint8_t* const FONT08 = font_data + FONT08_BLOCK_OFFSET + FONT08_GLYPH_BYTES;
inline const uint8_t* const FONT12 = font_data + FONT12_BLOCK_OFFSET + FONT12_GLYPH_BYTES;
inline const uint8_t* const FONT16 = font_data + FONT16_BLOCK_OFFSET + FONT16_GLYPH_BYTES;

// One nibble of a glyph row (bit 3 leftmost) to four two-bit pixels.
inline const uint8_t* const expand_px3 = font_data + EXPAND_TABLES_OFFSET;
inline const uint8_t* const expand_px1 = font_data + EXPAND_TABLES_OFFSET + 16;
inline const uint8_t* const expand_px2 = font_data + EXPAND_TABLES_OFFSET + 32;

#endif
