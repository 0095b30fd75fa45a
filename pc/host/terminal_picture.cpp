/*
 * Turns the emulated display into block-symbol cells in colour through chafa, and enlarges single
 * text cells by a whole factor. install_terminal_picture hands paint_display to the terminal
 * presenter. Each call reads the display picture and sizes it with terminal_picture_size. It then
 * either reuses the cells cached in last_painted or paints afresh with paint_terminal_picture and
 * caches the result.
 */
#include "terminal_picture.h"

#include <chafa.h>

#include <algorithm>

#include "window_picture.h"

namespace {

// The last picture painted and its cells: the terminal composes its frame
// many times a second, mostly while the display does not change.
struct painted_picture {
    rgb_picture picture;          // what was painted
    uint16_t columns = 0;         // at this size in cells
    uint16_t rows = 0;
    terminal_picture_cells cells; // the result
};
painted_picture last_painted;

bool paint_display(uint16_t max_columns, uint16_t max_rows, terminal_picture_cells& out)
{
    rgb_picture picture;
    bool mono = false;
    display_picture(picture, mono);
    uint16_t columns = 0, rows = 0;
    terminal_picture_size(max_columns, max_rows, columns, rows);
    if (columns == 0 || rows == 0 || picture.width == 0 || picture.height == 0)
        return false;
    // When the size and pixels match the last call, the cached cells are reused and chafa is
    // skipped.
    if (columns == last_painted.columns && rows == last_painted.rows && picture.width == last_painted.picture.width &&
        picture.height == last_painted.picture.height && picture.pixels == last_painted.picture.pixels) {
        out = last_painted.cells;
        return true;
    }
    // A failed paint leaves the cache as it was.
    if (!paint_terminal_picture(picture, columns, rows, out))
        return false;
    last_painted.picture = std::move(picture);
    last_painted.columns = columns;
    last_painted.rows = rows;
    last_painted.cells = out;
    return true;
}

} // namespace

namespace {

// The block symbols by which of their quarters show the letters' colour:
// bit 0 top left, 1 top right, 2 bottom left, 3 bottom right.
constexpr char32_t quarter_symbols[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                          U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                          U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// The index of c in quarter_symbols is its quarter mask; any other character gives -1.
int quarters_of(char32_t c)
{
    for (int i = 0; i < 16; ++i) {
        if (quarter_symbols[i] == c)
            return i;
    }
    return -1;
}

} // namespace

terminal_cell enlarged_cell(const terminal_cell& cell, int factor, int row, int column)
{
    terminal_cell out = cell;
    // Only the bottom row of the enlarged block keeps the underline; at factor 1 that is row 0.
    out.underline = cell.underline && row == factor - 1;
    if (factor <= 1)
        return out;
    const int quarters = quarters_of(cell.character);
    if (quarters < 0) {
        const bool shade = cell.character == U'\u2591' || cell.character == U'\u2592' || cell.character == U'\u2593';
        // Shades repeat in every cell. Any other character stands only in the middle cell: (1, 1)
        // for factor 3 and (0, 0) for factor 2.
        if (!shade && (row != (factor - 1) / 2 || column != (factor - 1) / 2))
            out.character = U' ';
        return out;
    }
    // The enlarged cell in half cells: 2 x factor across and down; each of
    // this cell's quarters takes the colour of the original quarter it lies in.
    int mask = 0;
    for (int q = 0; q < 4; ++q) {
        // Example, factor 3, upper half block (mask 3), row 1: half-cell rows y = 2 lie in the
        // original top half and y = 3 in the bottom half. The mask comes out 3, so the middle row
        // shows an upper half block.
        const int x = 2 * column + (q & 1), y = 2 * row + (q >> 1);
        const int original = (x >= factor ? 1 : 0) | (y >= factor ? 2 : 0);
        if (quarters & (1 << original))
            mask |= 1 << q;
    }
    out.character = quarter_symbols[mask];
    return out;
}

void install_terminal_picture() { terminal_picture = paint_display; }

void terminal_picture_size(uint16_t max_columns, uint16_t max_rows, uint16_t& columns, uint16_t& rows)
{
    // 4:3 with cells of 1:2: columns = rows * 8 / 3.
    const unsigned fit_rows = std::min<unsigned>(max_rows, unsigned{max_columns} * 3 / 8);
    // Example, 80 x 25: 80 * 3 / 8 = 30, so rows = 25 and columns = (200 + 1) / 3 = 67; the +1
    // rounds rows * 8 / 3 to the nearest column.
    rows = static_cast<uint16_t>(fit_rows);
    columns = static_cast<uint16_t>(std::min<unsigned>(max_columns, (fit_rows * 8 + 1) / 3));
}

bool paint_terminal_picture(const rgb_picture& picture, uint16_t columns, uint16_t rows, terminal_picture_cells& out)
{
    // The pixel count must equal width x height, because the RGB buffer goes to chafa with that
    // geometry.
    if (columns == 0 || rows == 0 || picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() != size_t{picture.width} * picture.height)
        return false;
    std::vector<guint8> rgb(picture.pixels.size() * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Pixels are packed 0xRRGGBB: 0xFF8040 gives the bytes FF, 80, 40.
        rgb[i * 3] = static_cast<guint8>(picture.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<guint8>(picture.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<guint8>(picture.pixels[i]);
    }

    // One thread: the picture is small, and chafa's worker threads would
    // outlive the program's own.
    chafa_set_n_threads(1);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                                       CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD |
                                                                       CHAFA_SYMBOL_TAG_SEXTANT));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    bool painted = false;
    if (canvas != nullptr) {
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width, picture.height,
                                     picture.width * 3);
        out.columns = columns;
        out.rows = rows;
        // Cells start as a default terminal_cell, so any field chafa does not set keeps its
        // default.
        out.cells.assign(size_t{columns} * rows, terminal_cell{});
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                terminal_cell& cell = out.cells[size_t(y) * columns + size_t(x)];
                gint foreground = 0, background = 0;
                chafa_canvas_get_colors_at(canvas, x, y, &foreground, &background);
                cell.character = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y));
                // A negative colour becomes black; otherwise only the low 24 bits are kept.
                cell.foreground = foreground < 0 ? 0 : static_cast<uint32_t>(foreground) & 0xFFFFFF;
                cell.background = background < 0 ? 0 : static_cast<uint32_t>(background) & 0xFFFFFF;
                if (cell.character == 0)
                    cell.character = U' ';
            }
        }
        chafa_canvas_unref(canvas);
        painted = true;
    }
    // The config and symbol map are released even when no canvas was made; out is then left
    // untouched.
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
    return painted;
}
