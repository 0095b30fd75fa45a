#include "presenters/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>

#include "presenters/window_picture.h"

extern char** environ;

namespace {

// How the terminal presenter draws its pictures.
struct picture_settings {
    picture_pixels pixels = picture_pixels::symbols; // symbols, sixel or kitty
    picture_symbols symbols = picture_symbols::quadrants; // the block symbols of symbol pictures
    colour_scheme colours;                           // the reader's colour scheme
    uint16_t cell_width = 0;                         // a terminal cell in pixels, 0: unknown
    uint16_t cell_height = 0;
};
picture_settings settings;

// The last picture painted and its cells: the terminal composes its frame
// many times a second, mostly while the display does not change.
struct painted_picture {
    rgb_picture picture;          // what was painted
    uint16_t columns = 0;         // at this size in cells
    uint16_t rows = 0;
    picture_pixels pixels = picture_pixels::symbols; // drawn so
    picture_symbols symbols = picture_symbols::quadrants; // with these symbols
    uint16_t cell_width = 0;      // for cells of this size in pixels
    uint16_t cell_height = 0;
    terminal_picture_cells cells; // the result
};
painted_picture last_painted;

// Cells of an unknown size are taken as 10 x 20 pixels.
uint16_t known_or(uint16_t value, uint16_t otherwise) { return value != 0 ? value : otherwise; }

// The size in cells of a graphics picture of the monitor's 4:3 shape in
// max_columns x max_rows cells of cell_width x cell_height pixels. The row
// below it stays free: a terminal scrolls when a picture reaches its bottom.
void graphics_picture_size(uint16_t max_columns, uint16_t max_rows, uint16_t cell_width, uint16_t cell_height,
                           uint16_t& columns, uint16_t& rows)
{
    const unsigned usable_rows = max_rows > 0 ? unsigned{max_rows} - 1u : 0u;
    const unsigned fit_rows =
        std::min<unsigned>(usable_rows, unsigned{max_columns} * cell_width * 3 / (4u * cell_height));
    rows = static_cast<uint16_t>(fit_rows);
    columns = static_cast<uint16_t>(
        std::min<unsigned>(max_columns, (fit_rows * cell_height * 4 + unsigned{cell_width} * 3 / 2) / (3u * cell_width)));
}

bool paint_display(uint16_t max_columns, uint16_t max_rows, terminal_picture_cells& out)
{
    rgb_picture picture;
    bool mono = false;
    display_picture(picture, mono, settings.colours);
    const picture_pixels pixels = settings.pixels;
    const uint16_t cell_width = known_or(settings.cell_width, 10), cell_height = known_or(settings.cell_height, 20);
    uint16_t columns = 0, rows = 0;
    if (pixels == picture_pixels::symbols)
        terminal_picture_size(max_columns, max_rows, columns, rows);
    else
        graphics_picture_size(max_columns, max_rows, cell_width, cell_height, columns, rows);
    if (columns == 0 || rows == 0 || picture.width == 0 || picture.height == 0)
        return false;
    if (columns == last_painted.columns && rows == last_painted.rows && pixels == last_painted.pixels &&
        settings.symbols == last_painted.symbols &&
        cell_width == last_painted.cell_width && cell_height == last_painted.cell_height &&
        picture.width == last_painted.picture.width && picture.height == last_painted.picture.height &&
        picture.pixels == last_painted.picture.pixels) {
        out = last_painted.cells;
        return true;
    }
    if (pixels == picture_pixels::symbols) {
        if (!paint_terminal_picture(picture, columns, rows, settings.symbols, out))
            return false;
    } else {
        // Blank cells under the picture, so the terminal's own drawing of
        // them never shows through.
        terminal_cell blank;
        blank.foreground = 0;
        blank.background = 0;
        out.columns = columns;
        out.rows = rows;
        out.cells.assign(size_t{columns} * rows, blank);
        if (!terminal_picture_image(picture, columns, rows, cell_width, cell_height, pixels, out.image))
            return false;
        if (pixels == picture_pixels::kitty)
            out.erase_image = "\033_Ga=d,d=A,q=2\033\\";
    }
    last_painted.picture = std::move(picture);
    last_painted.columns = columns;
    last_painted.rows = rows;
    last_painted.pixels = pixels;
    last_painted.symbols = settings.symbols;
    last_painted.cell_width = cell_width;
    last_painted.cell_height = cell_height;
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
    out.underline = cell.underline && row == factor - 1;
    if (factor <= 1)
        return out;
    const int quarters = quarters_of(cell.character);
    if (quarters < 0) {
        const bool shade = cell.character == U'\u2591' || cell.character == U'\u2592' || cell.character == U'\u2593';
        if (!shade && (row != (factor - 1) / 2 || column != (factor - 1) / 2))
            out.character = U' ';
        return out;
    }
    // The enlarged cell in half cells: 2 x factor across and down; each of
    // this cell's quarters takes the colour of the original quarter it lies in.
    int mask = 0;
    for (int q = 0; q < 4; ++q) {
        const int x = 2 * column + (q & 1), y = 2 * row + (q >> 1);
        const int original = (x >= factor ? 1 : 0) | (y >= factor ? 2 : 0);
        if (quarters & (1 << original))
            mask |= 1 << q;
    }
    out.character = quarter_symbols[mask];
    return out;
}

namespace {

// The value of name in envp, or nullptr.
const char* env_value(char** envp, const char* name)
{
    const size_t length = std::strlen(name);
    for (char** e = envp; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=')
            return *e + length + 1;
    }
    return nullptr;
}

} // namespace

picture_pixels choose_picture_pixels(picture_pixels given, char** envp)
{
    if (given != picture_pixels::automatic)
        return given;
    picture_pixels out = picture_pixels::symbols;
    // tmux and screen draw their own screen from the cells: pictures sent
    // through them are lost or land in the wrong place.
    const char* term = env_value(envp, "TERM");
    const std::string t = term != nullptr ? term : "";
    if (env_value(envp, "TMUX") != nullptr || env_value(envp, "STY") != nullptr || t.rfind("screen", 0) == 0 ||
        t.rfind("tmux", 0) == 0)
        return out;
    if (t.find("kitty") != std::string::npos || env_value(envp, "KITTY_WINDOW_ID") != nullptr) {
        out = picture_pixels::kitty;
        return out;
    }
    // chafa's list of terminals names those that show sixels as they start
    // (not xterm, where they depend on how it was started).
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
    if (info != nullptr) {
        if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
            out = picture_pixels::kitty;
        else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
            out = picture_pixels::sixel;
        chafa_term_info_unref(info);
    }
    return out;
}

picture_symbols choose_picture_symbols(picture_symbols given, char** envp)
{
    if (given != picture_symbols::automatic)
        return given;
    // Inside tmux and screen the terminal that draws the symbols is unknown.
    const char* term = env_value(envp, "TERM");
    const std::string t = term != nullptr ? term : "";
    if (env_value(envp, "TMUX") != nullptr || env_value(envp, "STY") != nullptr || t.rfind("screen", 0) == 0 ||
        t.rfind("tmux", 0) == 0)
        return picture_symbols::quadrants;
    // Terminals that draw the block symbols, sextants too, themselves
    // rather than from the font.
    const char* program = env_value(envp, "TERM_PROGRAM");
    if (t.find("kitty") != std::string::npos || env_value(envp, "KITTY_WINDOW_ID") != nullptr ||
        t.rfind("foot", 0) == 0 || t.rfind("wezterm", 0) == 0 ||
        (program != nullptr && std::strcmp(program, "WezTerm") == 0))
        return picture_symbols::sextants;
    return picture_symbols::quadrants;
}

void install_terminal_picture(const host_settings& host)
{
    settings.pixels = choose_picture_pixels(host.pictures, environ);
    settings.symbols = choose_picture_symbols(host.symbols, environ);
    settings.colours = host.colours;
    terminal_picture = paint_display;
}

void set_terminal_cell_pixels(uint16_t width, uint16_t height)
{
    settings.cell_width = width;
    settings.cell_height = height;
}

// The picture's 0xRRGGBB pixels as the three bytes a pixel chafa reads.
static std::vector<guint8> rgb8_of(const rgb_picture& picture)
{
    std::vector<guint8> rgb(picture.pixels.size() * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        rgb[i * 3] = static_cast<guint8>(picture.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<guint8>(picture.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<guint8>(picture.pixels[i]);
    }
    return rgb;
}

bool terminal_picture_image(const rgb_picture& picture, uint16_t columns, uint16_t rows, uint16_t cell_width,
                            uint16_t cell_height, picture_pixels pixels, std::string& out)
{
    out.clear();
    if (pixels == picture_pixels::symbols || columns == 0 || rows == 0 || cell_width == 0 || cell_height == 0 ||
        picture.width == 0 || picture.height == 0 || picture.pixels.size() != size_t{picture.width} * picture.height)
        return false;
    const std::vector<guint8> rgb = rgb8_of(picture);
    chafa_set_n_threads(1);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
    chafa_canvas_config_set_pixel_mode(config, pixels == picture_pixels::sixel ? CHAFA_PIXEL_MODE_SIXELS
                                                                               : CHAFA_PIXEL_MODE_KITTY);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    // The picture's own pixels, stretched to the cells whatever its shape.
    ChafaCanvas* canvas = chafa_canvas_new(config);
    // The fallback description has every sequence chafa can write.
    ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    bool drawn = false;
    if (canvas != nullptr && info != nullptr) {
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width, picture.height,
                                     picture.width * 3);
        GString* text = chafa_canvas_print(canvas, info);
        if (text != nullptr) {
            out.assign(text->str, text->len);
            g_string_free(text, TRUE);
            drawn = !out.empty();
        }
    }
    if (info != nullptr)
        chafa_term_info_unref(info);
    if (canvas != nullptr)
        chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    return drawn;
}

namespace {

// The colour that covers most of the picture under cell (x, y) of a grid
// of columns x rows over it (its ground), and the one that covers most of
// the rest (its ink; the ground again where the cell has one colour).
void ground_and_ink(const rgb_picture& picture, int x, int y, uint16_t columns, uint16_t rows, uint32_t& ground,
                    uint32_t& ink)
{
    const size_t left = size_t(x) * picture.width / columns;
    const size_t right = std::max(left + 1, size_t(x + 1) * picture.width / columns);
    const size_t top = size_t(y) * picture.height / rows;
    const size_t bottom = std::max(top + 1, size_t(y + 1) * picture.height / rows);
    struct colour_count {
        uint32_t colour;
        size_t count;
    };
    colour_count counts[8];
    size_t kinds = 0;
    for (size_t py = top; py < bottom && py < picture.height; ++py) {
        for (size_t px = left; px < right && px < picture.width; ++px) {
            const uint32_t colour = picture.pixels[py * picture.width + px];
            size_t k = 0;
            while (k < kinds && counts[k].colour != colour)
                ++k;
            if (k < kinds)
                ++counts[k].count;
            else if (kinds < std::size(counts))
                counts[kinds++] = {colour, 1};
        }
    }
    ground = ink = kinds > 0 ? counts[0].colour : 0;
    size_t most = 0, next = 0;
    for (size_t k = 0; k < kinds; ++k) {
        if (counts[k].count > most) {
            next = most;
            ink = ground;
            most = counts[k].count;
            ground = counts[k].colour;
        } else if (counts[k].count > next) {
            next = counts[k].count;
            ink = counts[k].colour;
        }
    }
}

uint32_t colour_distance(uint32_t a, uint32_t b)
{
    uint32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += uint32_t(d * d);
    }
    return sum;
}

uint32_t nearer(uint32_t colour, uint32_t a, uint32_t b)
{
    return colour_distance(colour, a) <= colour_distance(colour, b) ? a : b;
}

// chafa gives each part of a symbol the mean colour of the pixels under it,
// so thin strokes come out as a dim mixture of letters and ground (light
// blue letters on black as a dark blue of 2.2:1). The cell keeps chafa's
// symbol, but its parts take the picture's own colours: the part nearer
// the ground is the ground, the other the letters, as the screen has them.
void keep_own_colours(terminal_cell& cell, uint32_t ground, uint32_t ink)
{
    if (cell.character == U' ') {
        cell.background = nearer(cell.background, ground, ink);
        return;
    }
    if (cell.character == U'\u2588') {
        cell.foreground = nearer(cell.foreground, ground, ink);
        return;
    }
    if (ground == ink || cell.foreground == cell.background) {
        cell.foreground = cell.background = nearer(cell.background, ground, ink);
        return;
    }
    const bool ground_behind = colour_distance(cell.background, ground) <= colour_distance(cell.foreground, ground);
    cell.background = ground_behind ? ground : ink;
    cell.foreground = ground_behind ? ink : ground;
}

} // namespace

void terminal_picture_size(uint16_t max_columns, uint16_t max_rows, uint16_t& columns, uint16_t& rows)
{
    // 4:3 with cells of 1:2: columns = rows * 8 / 3.
    const unsigned fit_rows = std::min<unsigned>(max_rows, unsigned{max_columns} * 3 / 8);
    rows = static_cast<uint16_t>(fit_rows);
    columns = static_cast<uint16_t>(std::min<unsigned>(max_columns, (fit_rows * 8 + 1) / 3));
}

bool paint_terminal_picture(const rgb_picture& picture, uint16_t columns, uint16_t rows, picture_symbols symbols,
                            terminal_picture_cells& out)
{
    if (columns == 0 || rows == 0 || picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() != size_t{picture.width} * picture.height)
        return false;
    const std::vector<guint8> rgb = rgb8_of(picture);

    // One thread: the picture is small, and chafa's worker threads would
    // outlive the program's own.
    chafa_set_n_threads(1);
    ChafaSymbolMap* map = chafa_symbol_map_new();
    unsigned tags = CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD;
    if (symbols == picture_symbols::sextants)
        tags |= CHAFA_SYMBOL_TAG_SEXTANT;
    chafa_symbol_map_add_by_tags(map, static_cast<ChafaSymbolTags>(tags));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_symbol_map(config, map);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    bool painted = false;
    if (canvas != nullptr) {
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width, picture.height,
                                     picture.width * 3);
        out.columns = columns;
        out.rows = rows;
        out.cells.assign(size_t{columns} * rows, terminal_cell{});
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                terminal_cell& cell = out.cells[size_t(y) * columns + size_t(x)];
                gint foreground = 0, background = 0;
                chafa_canvas_get_colors_at(canvas, x, y, &foreground, &background);
                cell.character = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y));
                cell.foreground = foreground < 0 ? 0 : static_cast<uint32_t>(foreground) & 0xFFFFFF;
                cell.background = background < 0 ? 0 : static_cast<uint32_t>(background) & 0xFFFFFF;
                if (cell.character == 0)
                    cell.character = U' ';
                uint32_t ground = 0, ink = 0;
                ground_and_ink(picture, x, y, columns, rows, ground, ink);
                keep_own_colours(cell, ground, ink);
            }
        }
        chafa_canvas_unref(canvas);
        painted = true;
    }
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(map);
    return painted;
}
