// Pictures in the terminal, cell by cell: the size a picture takes, what
// chafa makes of a plain picture, and text cells enlarged by whole factors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenters/terminal_picture.h"
#include "spawn_program.h"

namespace {

// Reads the settings of an environment; the error line, empty when they
// are read.
std::string read_settings_of(c_string_array& envp, host_settings& settings)
{
    std::string error;
    // The error text is returned only when read_settings reports failure, so an empty result means
    // the environment was read; a test then compares it with "" to accept the settings.
    return read_settings(envp.data(), settings, error) ? std::string() : error;
}

// Each entry is followed by one space, the last one too, so {"TERM=foot"} gives "TERM=foot "; the
// result only labels failed expectations.
std::string joined(const std::vector<std::string>& entries)
{
    std::string all;
    for (const std::string& e : entries)
        all += e + " ";
    return all;
}

// The colour a person sees in the upper or lower half of a cell.
uint32_t seen(const terminal_cell& c, bool upper)
{
    // A space shows only the background, a full block only the foreground, and the two half blocks
    // split the cell between them, so a half-painted cell is read the way it looks.
    switch (c.character) {
    case U' ': return c.background;
    case U'\u2588': return c.foreground;
    case U'\u2580': return upper ? c.foreground : c.background;
    case U'\u2584': return upper ? c.background : c.foreground;
    // The magenta stands for no colour of the tested pictures, so a cell drawn with any other
    // symbol fails the white and black comparisons below.
    default: return 0xFF00FF; // anything else: not a plain picture
    }
}

TEST(TerminalPicture, TakesTheLargestFourByThreeShapeThatFits)
{
    struct size_case {
        uint16_t max_columns, max_rows, columns, rows;
    };
    // The expected sizes agree with about 8/3 columns per row: 20 rows give 53 columns at 60x20,
    // and 80 columns give 30 rows at 80x80; at 2x1 a single row would already need 3 columns, so
    // nothing fits.
    const size_case cases[] = {
        {100, 40, 99, 37}, // wide terminal: the height limits
        {60, 20, 53, 20},
        {80, 80, 80, 30},  // tall terminal: the width limits
        {200, 50, 133, 50},
        {2, 1, 0, 0},      // too small for a cell of it
    };
    for (const auto& c : cases) {
        uint16_t columns = 0, rows = 0;
        // Both outputs start at zero, so the 2x1 case also shows that the function writes zeros
        // rather than leaving them unset.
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
    // Widening to size_t before multiplying makes the pixel count a size_t product; with 640x200
    // that is 128000 pixels, all black to start.
    p.pixels.assign(size_t{p.width} * p.height, 0x000000);
    // The first 100 pixel rows are white, which is exactly the upper 3 of the 6 cell rows, since
    // each cell row covers 200/6 pixel rows and the boundary falls on a cell edge.
    for (size_t i = 0; i < size_t{p.width} * 100; ++i)
        p.pixels[i] = 0xFFFFFF;
    terminal_picture_cells out;
    ASSERT_TRUE(paint_terminal_picture(p, 16, 6, picture_symbols::quadrants, out));
    ASSERT_EQ(out.columns, 16);
    ASSERT_EQ(out.rows, 6);
    ASSERT_EQ(out.cells.size(), 96u);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 16; ++c) {
            // Cells are stored row by row, 16 to a row, so row r and column c sit at r*16 + c.
            const terminal_cell& cell = out.cells[size_t(r) * 16 + size_t(c)];
            const uint32_t want = r < 3 ? 0xFFFFFF : 0x000000;
            EXPECT_EQ(seen(cell, true), want) << r << "," << c << " U+" << std::hex << uint32_t(cell.character);
            EXPECT_EQ(seen(cell, false), want) << r << "," << c;
        }
    }
    terminal_picture_cells none;
    // A default picture has no pixels, and painting it must fail.
    EXPECT_FALSE(paint_terminal_picture(rgb_picture{}, 16, 6, picture_symbols::quadrants, none));
}

TEST(TerminalPicture, EnlargedCellsKeepTheirShape)
{
    struct enlarge_case {
        char32_t character;
        bool underline;
        int factor;
        std::u32string rows; // factor x factor characters, row by row
    };
    // Each string lists the factor x factor cells of the enlarged block, row by row, so index
    // r*factor + col is the cell at that row and column of the block.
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
        // Every cell of the block keeps both colours, and only the block's bottom row carries the
        // underline, even when the source is a space.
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

namespace {

// A small picture: a white top half over a black bottom half.
rgb_picture half_white(uint16_t width, uint16_t height)
{
    rgb_picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t{width} * height, 0x000000);
    // The integer halving leaves an odd height's middle row black; 64x40 gives 20 white rows over
    // 20 black.
    for (size_t i = 0; i < size_t{width} * (height / 2); ++i)
        p.pixels[i] = 0xFFFFFF;
    return p;
}

} // namespace

TEST(TerminalPicture, SixelAndKittyGraphicsComeAsTheirEscapeSequences)
{
    struct image_case {
        picture_pixels pixels;
        std::string begins;
        std::string ends;
    };
    const image_case cases[] = {
        {picture_pixels::sixel, "\033P", "\033\\"},  // DCS ... q <sixels> ST
        {picture_pixels::kitty, "\033_G", "\033\\"}, // APC G ... ST
    };
    const rgb_picture p = half_white(64, 40);
    for (const auto& c : cases) {
        std::string image;
        // The same picture and the same size arguments go to both graphics kinds, so only the
        // escape framing differs between the cases.
        ASSERT_TRUE(terminal_picture_image(p, 8, 3, 10, 20, c.pixels, image));
        // The image must be longer than its opening and closing put together, so some data lies
        // between them.
        ASSERT_GT(image.size(), c.begins.size() + c.ends.size());
        EXPECT_EQ(image.substr(0, c.begins.size()), c.begins);
        EXPECT_EQ(image.substr(image.size() - c.ends.size()), c.ends);
        if (c.pixels == picture_pixels::sixel) {
            EXPECT_NE(image.find('q'), std::string::npos); // sixel data begins
        }
    }
    std::string image;
    // The symbols kind has no escape sequence, and an empty picture has nothing to encode; both
    // make the call return false.
    EXPECT_FALSE(terminal_picture_image(p, 8, 3, 10, 20, picture_pixels::symbols, image));
    EXPECT_FALSE(terminal_picture_image(rgb_picture{}, 8, 3, 10, 20, picture_pixels::sixel, image));
}

TEST(TerminalPicture, GraphicsOnlyWhereTheTerminalIsKnownToShowThem)
{
    struct detect_case {
        std::vector<std::string> env;
        picture_pixels want;
    };
    // Under tmux or screen the choice falls back to symbols even when TERM names kitty, while an
    // explicit BIGPRINT_PICTURES wins over the terminal type, even over TERM=dumb.
    const detect_case cases[] = {
        {{"TERM=xterm-256color"}, picture_pixels::symbols}, // xterm: sixels only when started so
        {{"TERM=dumb"}, picture_pixels::symbols},
        {{}, picture_pixels::symbols},
        {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"}, picture_pixels::symbols},
        {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, picture_pixels::symbols}, // kitty, through tmux
        {{"TERM=screen", "STY=1.pts-0"}, picture_pixels::symbols},
        {{"TERM=xterm-kitty"}, picture_pixels::kitty},
        {{"TERM=xterm-256color", "KITTY_WINDOW_ID=1"}, picture_pixels::kitty},
        {{"TERM=mlterm"}, picture_pixels::sixel},
        {{"TERM=foot"}, picture_pixels::sixel},
        {{"TERM=xterm-256color", "BIGPRINT_PICTURES=sixel"}, picture_pixels::sixel},
        {{"TERM=xterm-kitty", "BIGPRINT_PICTURES=symbols"}, picture_pixels::symbols},
        {{"TERM=dumb", "BIGPRINT_PICTURES=kitty"}, picture_pixels::kitty},
    };
    for (const auto& c : cases) {
        c_string_array envp(c.env);
        host_settings settings;
        EXPECT_EQ(read_settings_of(envp, settings), "");
        // Settings and detection read the same environment array, so the variables each case lists
        // are all that either one sees.
        EXPECT_EQ(choose_picture_pixels(settings.pictures, envp.data()), c.want) << joined(c.env);
    }
    c_string_array bad({"BIGPRINT_PICTURES=ascii"});
    host_settings settings;
    // An unknown value makes reading fail, and the message names the variable with its value and
    // the accepted values.
    EXPECT_EQ(read_settings_of(bad, settings), "BIGPRINT_PICTURES=ascii: accepted values are symbols, sixel, kitty");
}

TEST(TerminalPicture, SymbolsThatCommonFontsHaveUnlessTheTerminalDrawsMore)
{
    struct symbols_case {
        std::vector<std::string> env;
        picture_symbols want;
    };
    // Sextants are chosen only for terminals named by TERM, KITTY_WINDOW_ID or TERM_PROGRAM, and
    // tmux hides even the kitty window variable; BIGPRINT_SYMBOLS overrides in both directions.
    const symbols_case cases[] = {
        {{"TERM=xterm"}, picture_symbols::quadrants}, // xterm draws them from its font
        {{"TERM=xterm-256color"}, picture_symbols::quadrants},
        {{}, picture_symbols::quadrants},
        {{"TERM=xterm-kitty"}, picture_symbols::sextants},
        {{"TERM=xterm-256color", "KITTY_WINDOW_ID=1"}, picture_symbols::sextants},
        {{"TERM=foot"}, picture_symbols::sextants},
        {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, picture_symbols::sextants},
        {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0", "KITTY_WINDOW_ID=1"}, picture_symbols::quadrants},
        {{"TERM=xterm", "BIGPRINT_SYMBOLS=sextants"}, picture_symbols::sextants},
        {{"TERM=xterm-kitty", "BIGPRINT_SYMBOLS=quadrants"}, picture_symbols::quadrants},
    };
    for (const auto& c : cases) {
        c_string_array envp(c.env);
        host_settings settings;
        EXPECT_EQ(read_settings_of(envp, settings), "");
        EXPECT_EQ(choose_picture_symbols(settings.symbols, envp.data()), c.want) << joined(c.env);
    }
    c_string_array bad({"BIGPRINT_SYMBOLS=sextant"});
    host_settings settings;
    EXPECT_EQ(read_settings_of(bad, settings), "BIGPRINT_SYMBOLS=sextant: accepted values are quadrants, sextants");
}

namespace {

// Thin light blue strokes on black, as small graphics letters are: a
// diagonal, a one-pixel column and a one-pixel row.
rgb_picture thin_strokes()
{
    rgb_picture p;
    p.width = 96;
    p.height = 60;
    p.pixels.assign(size_t{p.width} * p.height, 0x000000);
    // One loop draws two strokes: the diagonal at x == y down all 60 rows, and the column at x =
    // 80.
    for (uint16_t y = 0; y < p.height; ++y) {
        p.pixels[size_t(y) * p.width + y] = 0x5555FF;
        p.pixels[size_t(y) * p.width + 80] = 0x5555FF;
    }
    // The row at y = 30 spans the full width, so every cell column it crosses holds some stroke.
    for (uint16_t x = 0; x < p.width; ++x)
        p.pixels[size_t(30) * p.width + x] = 0x5555FF;
    return p;
}

// U+1FB00 to U+1FB3B is the Unicode range of the 60 sextant characters.
bool is_sextant(char32_t c) { return c >= U'\U0001FB00' && c <= U'\U0001FB3B'; }

} // namespace

TEST(TerminalPicture, ThinStrokesKeepTheirColourInTheChosenSymbols)
{
    const rgb_picture p = thin_strokes();
    for (const picture_symbols symbols : {picture_symbols::quadrants, picture_symbols::sextants}) {
        SCOPED_TRACE(symbols == picture_symbols::quadrants ? "quadrants" : "sextants");
        terminal_picture_cells out;
        // At 24x10 cells each cell covers 4x6 of the 96x60 pixels, so a one-pixel stroke fills
        // only part of a cell.
        ASSERT_TRUE(paint_terminal_picture(p, 24, 10, symbols, out));
        size_t sextants = 0, strokes = 0;
        for (const terminal_cell& cell : out.cells) {
            const char32_t c = cell.character;
            // A quadrant run may use only the space and the block elements U+2580 to U+259F, and
            // sextants are accepted only when they were asked for.
            EXPECT_TRUE(c == U' ' || (c >= U'\u2580' && c <= U'\u259F') || (is_sextant(c) && symbols == picture_symbols::sextants))
                << "U+" << std::hex << uint32_t(c);
            sextants += is_sextant(c) ? 1u : 0u;
            // Every part of a cell in the picture's own colours: the strokes
            // as bright as on the screen, never a dim mixture with the ground.
            const bool shows_foreground = c != U' ', shows_background = c != U'\u2588';
            for (const bool part : {true, false}) {
                if (part ? !shows_foreground : !shows_background)
                    continue;
                const uint32_t colour = part ? cell.foreground : cell.background;
                EXPECT_TRUE(colour == 0x000000 || colour == 0x5555FF) << std::hex << colour;
                strokes += colour == 0x5555FF ? 1u : 0u;
            }
        }
        // The row at y = 30 reaches all 24 cell columns, and each one it touches must show the
        // stroke colour in at least one visible part.
        EXPECT_GE(strokes, 24u); // the row alone crosses every column
        if (symbols == picture_symbols::sextants) {
            EXPECT_GT(sextants, 0u);
        }
    }
}
