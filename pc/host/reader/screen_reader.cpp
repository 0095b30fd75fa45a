/*
 * Turns the emulated screen back into text. Text modes are read from the cell array, where each
 * large letter is an 8 by 4 block of half-block characters matched against FONT08. Graphics modes
 * are read from the picture, cell by cell, against FONT12 or FONT16 at each zoom geometry the mode
 * table gives for the mode, keeping the reading that scores best. Each read cell also gets a
 * colour class, from the cell attribute in text or the lit pixels' colour in graphics.
 */
#include "reader/screen_reader.h"

#include <cstdlib>

#include "bigprint.h"
#include "fonts/fonts.h"
#include "settings.h"
#include "video/display_state.h"
#include "video/mono_adapter.h"

const char* colour_name(colour_class c)
{
    switch (c) {
    case colour_class::normal: return "normal";
    case colour_class::alert: return "alert";
    case colour_class::help: return "help";
    case colour_class::info: return "info";
    case colour_class::bright: return "bright";
    case colour_class::alert_help: return "alert/help";
    case colour_class::other: return "other";
    }
    return "?";
}

std::string screen_dump::get(const std::string& key) const
{
    const auto it = header.find(key);
    return it == header.end() ? std::string() : it->second;
}

// Goes by the header's adapter name, so a dump read from a file answers the same way as a live
// snapshot.
bool screen_dump::mono() const
{
    const std::string a = get("adapter");
    return a == "mda" || a == "hercules" || a == "ega_mono";
}

screen_dump snapshot_now()
{
    const screen_snapshot s = take_snapshot();
    screen_dump d;
    d.header["mode"] = s.mode;
    d.header["adapter"] = adapter_name(s.adapter);
    d.header["cols"] = std::to_string(s.columns);
    d.header["rows"] = std::to_string(s.rows);
    d.header["cursor"] = std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_column);
    d.columns = s.columns;
    d.rows = s.rows;
    d.cells = s.cells;
    // Graphics is set only when the picture could be taken; otherwise the dump is read as text
    // cells.
    d.graphics = s.graphics && graphics_picture(d.picture);
    return d;
}

colour_class class_of_attribute(uint8_t attribute, bool mono)
{
    if (mono) {
        // As the monochrome display shows it: plain letters normal or bright.
        const mono_cell_look look = mono_attribute_look(attribute);
        // Anything with a ground, an underline or no ink is other; of plain letters, ink 15 reads
        // as bright and any other ink as normal.
        if (look.ground != 0 || look.underline || look.ink == 0)
            return colour_class::other;
        return look.ink == 15 ? colour_class::bright : colour_class::normal;
    }
    // Colour adapters: only these four exact attributes carry a class, so the same ink on another
    // background is other.
    switch (attribute) {
    case 0x07: return colour_class::normal;
    case 0x0C: return colour_class::alert;
    case 0x0A: return colour_class::help;
    case 0x09: return colour_class::info;
    default: return colour_class::other;
    }
}

std::string large_row::trimmed() const
{
    // All-blank text gives an empty string, not one blank.
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A row with no non-blank cell returns other, as does any pair of differing classes.
colour_class large_row::ink() const
{
    bool seen = false;
    colour_class shared = colour_class::other;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        if (seen && classes[i] != shared)
            return colour_class::other;
        shared = classes[i];
        seen = true;
    }
    return shared;
}

namespace {

// FONT08 glyphs by their 64 pixels; printable ASCII wins over look-alikes.
std::map<uint64_t, uint8_t> glyph_codes()
{
    // emplace keeps the first code for a bit pattern, so adding printable ASCII first makes it win
    // over other codes drawn the same way.
    std::map<uint64_t, uint8_t> codes;
    auto add = [&](int code) {
        uint64_t bits = 0;
        // Packs the glyph's 8 rows into one 64-bit key, top row in the highest byte.
        for (int r = 0; r < 8; ++r)
            bits = (bits << 8) | FONT08[code * 8 + r];
        codes.emplace(bits, static_cast<uint8_t>(code));
    };
    for (int c = 32; c < 127; ++c)
        add(c);
    for (int c = 0; c < 256; ++c)
        add(c);
    return codes;
}

} // namespace

namespace {

// FONT12 or FONT16 glyphs by their rows; printable ASCII wins over look-alikes.
std::map<std::vector<uint16_t>, uint8_t> wide_glyph_codes(const uint8_t* font, uint16_t bytes)
{
    std::map<std::vector<uint16_t>, uint8_t> codes;
    auto add = [&](int code) {
        std::vector<uint16_t> rows;
        // Each row is two font bytes, the first as the high byte, so glyph bit 15 is the leftmost
        // pixel.
        for (int r = 0; r < bytes / 2; ++r)
            rows.push_back(static_cast<uint16_t>((font[code * bytes + 2 * r] << 8) | font[code * bytes + 2 * r + 1]));
        codes.emplace(rows, static_cast<uint8_t>(code));
    };
    for (int c = 32; c < 127; ++c)
        add(c);
    for (int c = 0; c < 256; ++c)
        add(c);
    return codes;
}

struct cell_geometry {
    uint16_t width = 0;  // cell width in pixels
    uint16_t height = 0; // cell height in pixels
    uint16_t pitch = 0;  // cell height plus line gap
    bool doubled = false; // each glyph pixel 2 by 2
};

// The zoom levels whose mode-table entry shows the dump's mode on its adapter.
std::vector<cell_geometry> candidate_geometries(const screen_dump& screen)
{
    // An adapter not named here, mda among them, has no row and yields no geometry, so its
    // graphics read as no rows at all.
    const std::string adapter = screen.get("adapter");
    int row = -1;
    if (adapter == "hercules")
        row = row_hercules;
    else if (adapter == "cga")
        row = row_cga;
    else if (adapter == "ega" || adapter == "ega_enhanced")
        row = row_ega_colour;
    else if (adapter == "ega_mono")
        row = row_ega_mono;
    std::vector<cell_geometry> found;
    if (row < 0)
        return found;
    const std::string mode_name = screen.get("mode");
    // "hgc" is the Hercules graphics mode; any other mode name is taken as a number, and a name
    // that is not one gives 0.
    const int mode = mode_name == "hgc" ? hercules_graphics_mode : std::atoi(mode_name.c_str());
    // An entry counts only when its mode and its screen width and height all equal the dump's, so
    // one picture size can still give several zoom levels.
    for (const auto& entry : mode_table[row]) {
        if (entry[entry_video_mode] != mode || entry[entry_screen_width] != screen.picture.width ||
            entry[entry_screen_height] != screen.picture.height)
            continue;
        cell_geometry g;
        g.width = static_cast<uint16_t>(entry[entry_cell_width]);
        g.height = static_cast<uint16_t>(entry[entry_cell_height]);
        // The pitch is the step from one row of large cells to the next, and includes the gap
        // between lines.
        g.pitch = static_cast<uint16_t>(entry[entry_cell_height] + entry[entry_line_gap]);
        g.doubled = entry[entry_renderer] == renderer_herc_double16 || entry[entry_renderer] == renderer_herc_double12;
        found.push_back(g);
    }
    return found;
}

colour_class class_of_colour(uint32_t rgb, const screen_dump& screen)
{
    const std::string mode = screen.get("mode");
    if (screen.mono()) {
        if (rgb == MONO_NORMAL)
            return colour_class::normal;
        return rgb == MONO_BRIGHT ? colour_class::bright : colour_class::other;
    }
    if (mode == "6")
        return colour_class::normal; // one colour shows every class
    if (mode == "4") {
        // Pixel values 3, 2 and 1 of the palette the BIOS leaves.
        switch (rgb) {
        case 0xFFFFFF: return colour_class::normal;
        case 0xFF55FF: return colour_class::alert_help;
        case 0x55FFFF: return colour_class::info;
        default: return colour_class::other;
        }
    }
    // Other colour modes: the colour is compared with the RGBI colour of each class's attribute,
    // for example 0x0C's colour reads as alert.
    for (uint8_t attribute : {uint8_t{0x07}, uint8_t{0x0C}, uint8_t{0x0A}, uint8_t{0x09}}) {
        if (rgbi_colour(attribute) == rgb)
            return class_of_attribute(attribute, false);
    }
    return colour_class::other;
}

std::vector<large_row> read_graphics_cells(const screen_dump& screen, const cell_geometry& g, int& score)
{
    static const std::map<std::vector<uint16_t>, uint8_t> codes12 = wide_glyph_codes(FONT12, FONT12_GLYPH_BYTES);
    static const std::map<std::vector<uint16_t>, uint8_t> codes16 = wide_glyph_codes(FONT16, FONT16_GLYPH_BYTES);
    const rgb_picture& p = screen.picture;
    // On the doubled levels each glyph pixel covers 2 by 2 screen pixels, so a 32-wide cell holds
    // a 16-wide glyph.
    const uint16_t scale = g.doubled ? 2 : 1;
    const uint16_t glyph_width = static_cast<uint16_t>(g.width / scale);
    const uint16_t glyph_rows = static_cast<uint16_t>(g.height / scale);
    // A glyph 12 pixels wide is looked up in FONT12's codes, any other width in FONT16's.
    const auto& codes = glyph_width == 12 ? codes12 : codes16;
    std::vector<large_row> rows;
    score = 0;
    // Cells that would run past the right or bottom edge are not read; rows step by the pitch and
    // cells by the cell width.
    for (uint32_t top = 0; top + g.height <= p.height; top += g.pitch) {
        large_row row;
        for (uint32_t left = 0; left + g.width <= p.width; left += g.width) {
            std::vector<uint16_t> glyph(glyph_rows, 0);
            bool readable = true;
            bool ink_seen = false;
            uint32_t ink = 0;
            colour_class cls = colour_class::normal;
            for (uint16_t gy = 0; gy < glyph_rows; ++gy) {
                for (uint16_t gx = 0; gx < glyph_width; ++gx) {
                    const uint32_t x = left + gx * scale;
                    const uint32_t y = top + gy * scale;
                    const uint32_t rgb = p.at(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
                    // A doubled glyph pixel whose four screen pixels differ is no glyph pixel, so
                    // the cell reads as '?'.
                    if (scale == 2 && (p.at(static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y)) != rgb ||
                                       p.at(static_cast<uint16_t>(x), static_cast<uint16_t>(y + 1)) != rgb ||
                                       p.at(static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y + 1)) != rgb))
                        readable = false;
                    // Only black is unlit; every other colour sets the glyph bit.
                    if (rgb == 0)
                        continue;
                    glyph[gy] = static_cast<uint16_t>(glyph[gy] | (0x8000u >> gx));
                    // The first lit pixel's colour fixes the class; a second, different colour
                    // makes it other for the rest of the cell.
                    if (ink_seen && rgb != ink)
                        cls = colour_class::other;
                    else if (!ink_seen)
                        cls = class_of_colour(rgb, screen);
                    ink = rgb;
                    ink_seen = true;
                }
            }
            const auto it = codes.find(glyph);
            char decoded = '?';
            if (readable && it != codes.end())
                decoded = (it->second == 0 || it->second == 255) ? ' ' : static_cast<char>(it->second);
            // Scoring: each unreadable cell costs 2 and each read non-blank letter gains 1. A row
            // with 10 letters and one '?' scores 10 - 2 = 8, so geometries that cut letters apart
            // lose to the one that lines up.
            if (decoded == '?')
                score -= 2;
            else if (decoded != ' ')
                ++score;
            row.text += decoded;
            row.classes.push_back(cls);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<large_row> read_graphics(const screen_dump& screen)
{
    std::vector<large_row> best;
    int best_score = 0;
    bool first = true;
    for (const cell_geometry& g : candidate_geometries(screen)) {
        int score = 0;
        std::vector<large_row> rows = read_graphics_cells(screen, g, score);
        // The first geometry is taken whatever its score, and later ones only with a strictly
        // higher score, so a tie keeps the earlier entry. No geometry gives no rows.
        if (first || score > best_score) {
            best = std::move(rows);
            best_score = score;
            first = false;
        }
    }
    return best;
}

} // namespace

std::vector<large_row> read_large_text(const screen_dump& screen)
{
    if (screen.graphics)
        return read_graphics(screen);
    // Each screen row of the block gives two glyph rows: 219 (full block) lights both, 223 the
    // upper one, 220 the lower one. Blanks 32, 0 and 255 light none, and any other character makes
    // the cell unreadable.
    static const std::map<uint64_t, uint8_t> codes = glyph_codes();
    std::vector<large_row> rows;
    const bool mono = screen.mono();
    // Only whole blocks are read: an 80 by 25 screen gives 10 cells a row and 6 rows, at tops 0 to
    // 20, the last screen row left out.
    for (uint16_t top = 0; top + 4 <= screen.rows; top = static_cast<uint16_t>(top + 4)) {
        large_row row;
        for (uint16_t left = 0; left + 8 <= screen.columns; left = static_cast<uint16_t>(left + 8)) {
            uint8_t glyph[8] = {};
            bool readable = true;
            for (int k = 0; k < 4; ++k) {
                for (int j = 0; j < 8; ++j) {
                    const uint8_t ch = static_cast<uint8_t>(screen.cells[size_t(top + k) * screen.columns + size_t(left + j)] & 0xFF);
                    const uint8_t bit = static_cast<uint8_t>(0x80 >> j);
                    switch (ch) {
                    case 219: glyph[2 * k] |= bit; glyph[2 * k + 1] |= bit; break;
                    case 223: glyph[2 * k] |= bit; break;
                    case 220: glyph[2 * k + 1] |= bit; break;
                    case 32: case 0: case 255: break;
                    default: readable = false; break;
                    }
                }
            }
            uint64_t bits = 0;
            for (int r = 0; r < 8; ++r)
                bits = (bits << 8) | glyph[r];
            const auto it = codes.find(bits);
            char decoded = '?';
            if (readable && it != codes.end())
                decoded = (it->second == 0 || it->second == 255) ? ' ' : static_cast<char>(it->second);
            row.text += decoded;
            // The class comes from the attribute of the block's top-left cell alone, even when
            // that cell is blank.
            const uint8_t attribute = static_cast<uint8_t>(screen.cells[size_t{top} * screen.columns + left] >> 8);
            row.classes.push_back(class_of_attribute(attribute, mono));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> read_large_lines(const screen_dump& screen)
{
    std::vector<std::string> lines;
    // Each row is trimmed at its right end; the rows stay in screen order and blank rows become
    // empty lines.
    for (const auto& row : read_large_text(screen))
        lines.push_back(row.trimmed());
    return lines;
}
