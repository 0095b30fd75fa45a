// The font block: name entries, the glyphs the renderers depend on, and the
// pixel-expansion tables behind the fonts.
#include "bigprint/fonts/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One font as the tests read it: glyphs holds a glyph for each of the 256 codes, each glyph being
// rows rows of row_bytes bytes, stored one glyph after another.
struct FontShape {
    const char* name;
    const uint8_t* glyphs;
    unsigned rows;
    unsigned row_bytes;
};

const FontShape font8{"FONT08", FONT08, 8, 1};
// Each FONT12 glyph takes 14 rows of 2 bytes, so 28 bytes; code 'A' (65) starts 65 * 28 = 1820
// bytes into FONT12.
const FontShape font12{"FONT12", FONT12, 14, 2};
const FontShape font16{"FONT16", FONT16, 16, 2};

// One glyph as rows: a byte each in FONT08, a big-endian word in the others.
std::vector<unsigned> glyph_rows(const FontShape& font, unsigned code) {
    // A glyph's bytes begin at code * rows * row_bytes; for example, code 219 in FONT16 starts at
    // 219 * 16 * 2 = 7008.
    const uint8_t* g = font.glyphs + code * font.rows * font.row_bytes;
    std::vector<unsigned> rows;
    for (unsigned r = 0; r < font.rows; ++r) {
        // The high byte comes first in two-byte rows, so the bytes 0xFF, 0xF0 read as 0xFFF0;
        // FONT08 rows are taken as single bytes.
        rows.push_back(font.row_bytes == 1 ? g[r] : (unsigned{g[2 * r]} << 8) | g[2 * r + 1]);
    }
    return rows;
}

std::vector<unsigned> repeat(unsigned value, unsigned n) { return std::vector<unsigned>(n, value); }

// a is taken by value so that the result can be built on the copy and returned.
std::vector<unsigned> join(std::vector<unsigned> a, const std::vector<unsigned>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// what becomes the name of the test instance, so each case needs a different name made only of
// letters and digits.
struct GlyphCase {
    const char* what;
    const FontShape* font;
    unsigned code;
    std::vector<unsigned> rows;
};

std::string case_name(const testing::TestParamInfo<GlyphCase>& info) { return info.param.what; }

class FontGlyph : public testing::TestWithParam<GlyphCase> {};

TEST_P(FontGlyph, HasExactRows) {
    const GlyphCase& c = GetParam();
    EXPECT_EQ(glyph_rows(*c.font, c.code), c.rows) << c.font->name << " code " << c.code;
}

// Codes 0, 32 and 255 are blank in every font. The full block (219) fills every used column, which
// in FONT12 is 0xFFF0 because its low four bits stay clear. The half blocks (223 upper, 220 lower)
// split the rows evenly: 4 and 4, 7 and 7, 8 and 8.
INSTANTIATE_TEST_SUITE_P(
    FontData, FontGlyph,
    testing::Values(
        GlyphCase{"Font08Nul", &font8, 0, repeat(0, 8)},
        GlyphCase{"Font08Space", &font8, 32, repeat(0, 8)},
        GlyphCase{"Font08Code255", &font8, 255, repeat(0, 8)},
        GlyphCase{"Font12Nul", &font12, 0, repeat(0, 14)},
        GlyphCase{"Font12Space", &font12, 32, repeat(0, 14)},
        GlyphCase{"Font12Code255", &font12, 255, repeat(0, 14)},
        GlyphCase{"Font16Nul", &font16, 0, repeat(0, 16)},
        GlyphCase{"Font16Space", &font16, 32, repeat(0, 16)},
        GlyphCase{"Font16Code255", &font16, 255, repeat(0, 16)},
        GlyphCase{"Font08FullBlock", &font8, 219, repeat(0xFF, 8)},
        GlyphCase{"Font12FullBlock", &font12, 219, repeat(0xFFF0, 14)},
        GlyphCase{"Font16FullBlock", &font16, 219, repeat(0xFFFF, 16)},
        GlyphCase{"Font08UpperHalf", &font8, 223, join(repeat(0xFF, 4), repeat(0, 4))},
        GlyphCase{"Font08LowerHalf", &font8, 220, join(repeat(0, 4), repeat(0xFF, 4))},
        GlyphCase{"Font12UpperHalf", &font12, 223, join(repeat(0xFFF0, 7), repeat(0, 7))},
        GlyphCase{"Font12LowerHalf", &font12, 220, join(repeat(0, 7), repeat(0xFFF0, 7))},
        GlyphCase{"Font16UpperHalf", &font16, 223, join(repeat(0xFFFF, 8), repeat(0, 8))},
        GlyphCase{"Font16LowerHalf", &font16, 220, join(repeat(0, 8), repeat(0xFFFF, 8))},
        GlyphCase{"Font08CapitalA", &font8, 'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
        GlyphCase{"Font12CapitalA", &font12, 'A',
                  {0x0000, 0x0000, 0x0E00, 0x1F00, 0x3180, 0x60C0, 0x60C0, 0x7FC0, 0x60C0, 0x60C0,
                   0x60C0, 0x0000, 0x0000, 0x0000}},
        GlyphCase{"Font16CapitalA", &font16, 'A',
                  {0x0700, 0x0700, 0x0F80, 0x0F80, 0x1DC0, 0x18C0, 0x18C0, 0x3060, 0x3FE0, 0x3FF0,
                   0x7070, 0x7070, 0xE038, 0xE038, 0x0000, 0x0000}},
        GlyphCase{"Font08RightTriangle", &font8, 16, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},
        GlyphCase{"Font08LeftTriangle", &font8, 17, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}}),
    case_name);

// Each block is FONT_BLOCK_ENTRIES entries of one glyph size; the first entry and the last entry
// must both hold the font's name padded with spaces to that size.
TEST(FontData, BlocksAreNamedAtBothEnds) {
    struct Block {
        const char* name;
        unsigned offset;
        unsigned entry_bytes;
    };
    const Block blocks[] = {
        {"FONT08", FONT08_BLOCK_OFFSET, FONT08_GLYPH_BYTES},
        {"FONT12", FONT12_BLOCK_OFFSET, FONT12_GLYPH_BYTES},
        {"FONT16", FONT16_BLOCK_OFFSET, FONT16_GLYPH_BYTES},
    };
    for (const Block& b : blocks) {
        std::string expected(b.name);
        // resize pads the name with spaces up to the entry size.
        expected.resize(b.entry_bytes, ' ');
        const char* first = reinterpret_cast<const char*>(font_data + b.offset);
        // The last entry starts (FONT_BLOCK_ENTRIES - 1) entries after the first one.
        const char* last = first + (FONT_BLOCK_ENTRIES - 1) * b.entry_bytes;
        EXPECT_EQ(std::string(first, b.entry_bytes), expected);
        EXPECT_EQ(std::string(last, b.entry_bytes), expected);
    }
}

// Every row word of all 256 FONT12 codes must have its low four bits (mask 0x000F) clear.
TEST(FontData, Font12NeverUsesColumns12To15) {
    for (unsigned code = 0; code < 256; ++code) {
        for (unsigned row : glyph_rows(font12, code)) {
            EXPECT_EQ(row & 0x000F, 0u) << "code " << code;
        }
    }
}

// Each table expands a 4-bit value into a byte by widening each bit into a pair of bits: px3 sets
// both bits of the pair, px1 sets the low one and px2 sets the high one. For example, the value 5
// (0101) gives 0x33, 0x11 and 0x22.
TEST(FontData, ExpansionTablesFollowTheFonts) {
    const uint8_t px3[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                             0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};
    const uint8_t px1[16] = {0x00, 0x01, 0x04, 0x05, 0x10, 0x11, 0x14, 0x15,
                             0x40, 0x41, 0x44, 0x45, 0x50, 0x51, 0x54, 0x55};
    const uint8_t px2[16] = {0x00, 0x02, 0x08, 0x0A, 0x20, 0x22, 0x28, 0x2A,
                             0x80, 0x82, 0x88, 0x8A, 0xA0, 0xA2, 0xA8, 0xAA};
    // The px3 table must sit in font_data directly after the last FONT16 entry.
    EXPECT_EQ(expand_px3, font_data + FONT16_BLOCK_OFFSET + FONT_BLOCK_ENTRIES * FONT16_GLYPH_BYTES);
    EXPECT_EQ(std::memcmp(expand_px3, px3, 16), 0);
    EXPECT_EQ(std::memcmp(expand_px1, px1, 16), 0);
    EXPECT_EQ(std::memcmp(expand_px2, px2, 16), 0);
}

}  // namespace
