// Pictures in the terminal, cell by cell: the size a picture takes, what
// chafa makes of a plain picture, and text cells enlarged by whole factors.
#include <gtest/gtest.h>

#include <string>

#include "terminal_picture.h"

namespace {

// The colour a person sees in the upper or lower half of a cell.
uint32_t seen(const terminal_cell& c, bool upper)
{
    switch (c.character) {
    case U' ': return c.background;
    case U'\u2588': return c.foreground;
    case U'\u2580': return upper ? c.foreground : c.background;
    case U'\u2584': return upper ? c.background : c.foreground;
    default: return 0xFF00FF; // anything else: not a plain picture
    }
}

TEST(TerminalPicture, TakesTheLargestFourByThreeShapeThatFits)
{
    struct size_case {
        uint16_t max_columns, max_rows, columns, rows;
    };
    const size_case cases[] = {
        {100, 40, 99, 37}, // wide terminal: the height limits
        {60, 20, 53, 20},
        {80, 80, 80, 30},  // tall terminal: the width limits
        {200, 50, 133, 50},
        {2, 1, 0, 0},      // too small for a cell of it
    };
    for (const auto& c : cases) {
        uint16_t columns = 0, rows = 0;
        terminal_picture_size(c.max_columns, c.max_rows, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.max_columns << "x" << c.max_rows;
        EXPECT_EQ(rows, c.rows) << c.max_columns << "x" << c.max_rows;
    }
}

TEST(TerminalPicture, AWhiteTopAndBlackBottomShowAsSuch)
{
    rgb_picture p;
    p.width = 640;
    p.height = 200;
    p.pixels.assign(size_t{p.width} * p.height, 0x000000);
    for (size_t i = 0; i < size_t{p.width} * 100; ++i)
        p.pixels[i] = 0xFFFFFF;
    terminal_picture_cells out;
    ASSERT_TRUE(paint_terminal_picture(p, 16, 6, out));
    ASSERT_EQ(out.columns, 16);
    ASSERT_EQ(out.rows, 6);
    ASSERT_EQ(out.cells.size(), 96u);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 16; ++c) {
            const terminal_cell& cell = out.cells[size_t(r) * 16 + size_t(c)];
            const uint32_t want = r < 3 ? 0xFFFFFF : 0x000000;
            EXPECT_EQ(seen(cell, true), want) << r << "," << c << " U+" << std::hex << uint32_t(cell.character);
            EXPECT_EQ(seen(cell, false), want) << r << "," << c;
        }
    }
    terminal_picture_cells none;
    EXPECT_FALSE(paint_terminal_picture(rgb_picture{}, 16, 6, none));
}

TEST(TerminalPicture, EnlargedCellsKeepTheirShape)
{
    struct enlarge_case {
        char32_t character;
        bool underline;
        int factor;
        std::u32string rows; // factor x factor characters, row by row
    };
    const enlarge_case cases[] = {
        {U'\u2580', false, 2, U"\u2588\u2588  "},
        {U'\u2584', false, 2, U"  \u2588\u2588"},
        {U'\u2580', false, 3, U"\u2588\u2588\u2588\u2580\u2580\u2580   "}, // odd: the middle row splits
        {U'\u258C', false, 3, U"\u2588\u258C \u2588\u258C \u2588\u258C "},
        {U'\u2588', false, 2, U"\u2588\u2588\u2588\u2588"},
        {U' ', true, 2, U"    "},
        {U'\u2592', false, 2, U"\u2592\u2592\u2592\u2592"},          // shades fill the block
        {U'A', true, 3, U"    A    "},                             // a letter in the middle
        {U'A', false, 2, U"A   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("U+" + std::to_string(uint32_t(c.character)) + " x" + std::to_string(c.factor));
        terminal_cell cell;
        cell.character = c.character;
        cell.foreground = 0xFF5555;
        cell.background = 0x0000AA;
        cell.underline = c.underline;
        for (int r = 0; r < c.factor; ++r) {
            for (int col = 0; col < c.factor; ++col) {
                const terminal_cell out = enlarged_cell(cell, c.factor, r, col);
                EXPECT_EQ(uint32_t(out.character), uint32_t(c.rows[size_t(r * c.factor + col)])) << r << "," << col;
                EXPECT_EQ(out.underline, c.underline && r == c.factor - 1) << r << "," << col;
                EXPECT_EQ(out.foreground, 0xFF5555u);
                EXPECT_EQ(out.background, 0x0000AAu);
            }
        }
    }
}

} // namespace
