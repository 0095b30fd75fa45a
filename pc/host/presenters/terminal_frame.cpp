/*
 * Turns a display snapshot into a terminal_frame of the terminal's size. compose_terminal_frame
 * first fills every cell with a plain blank and clears the cursor and the image. It then tries the
 * painter through show_picture for graphics screens and oversized text screens, and falls back to
 * a centred notice. Otherwise it copies the text cells in the reader's colours, centred and
 * enlarged by a whole factor. erase_image is never cleared here, so it carries over from earlier
 * frames.
 */
#include "presenters/terminal_frame.h"

#include <algorithm>
#include <initializer_list>

#include "presenters/terminal_picture.h"
#include "video/cp437.h"
#include "video/rgbi.h"

// Null until a painter is installed; until then show_picture returns false and the notices are
// shown.
terminal_picture_painter terminal_picture = nullptr;

namespace {

// The display as a picture of symbol cells, centred; false while no
// painter is set or it cannot paint.
bool show_picture(terminal_frame& frame, const screen_snapshot& s)
{
    const int rows = frame.rows, columns = frame.columns;
    terminal_picture_cells picture;
    // Rejects pictures that would overrun the frame, or whose cell count is not columns times
    // rows, so the copy below stays in bounds.
    if (!s.enabled || terminal_picture == nullptr ||
        !terminal_picture(static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), picture) ||
        picture.columns > columns || picture.rows > rows ||
        picture.cells.size() != size_t{picture.columns} * picture.rows)
        return false;
    // For example, a 64x24 picture in an 80x25 terminal gets top 0 and left 8.
    const int top = (rows - picture.rows) / 2, left = (columns - picture.columns) / 2;
    for (int r = 0; r < picture.rows; ++r) {
        for (int c = 0; c < picture.columns; ++c)
            frame.cells[size_t(top + r) * size_t(columns) + size_t(left + c)] =
                picture.cells[size_t(r) * picture.columns + size_t(c)];
    }
    frame.image = picture.image;
    frame.image_row = top;
    frame.image_column = left;
    // An empty erase_image leaves the frame's earlier one in place, so a later picture can still
    // remove a kitty image drawn before it.
    if (!picture.erase_image.empty())
        frame.erase_image = picture.erase_image;
    return true;
}

// A few short lines in the terminal's own colours, in the middle.
void notice(terminal_frame& frame, std::initializer_list<std::string> lines)
{
    const int rows = frame.rows, columns = frame.columns;
    // The lines start vertically centred. Lines past the last row are dropped and characters past
    // the last column are cut. Only character is set, so the cells keep the plain blank look.
    int r = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (const std::string& line : lines) {
        if (r >= rows)
            break;
        const int left = std::max(0, (columns - static_cast<int>(line.size())) / 2);
        for (size_t i = 0; i < line.size() && left + static_cast<int>(i) < columns; ++i)
            frame.cells[size_t(r) * size_t(columns) + size_t(left) + i].character = static_cast<char32_t>(line[i]);
        ++r;
    }
}

} // namespace

void compose_terminal_frame(const screen_snapshot& s, int rows, int columns, const colour_scheme& colours,
                            bool finishing, terminal_frame& frame)
{
    frame.rows = rows;
    frame.columns = columns;
    terminal_cell blank;
    blank.plain = true;
    frame.cells.assign(size_t(rows) * size_t(columns), blank);
    frame.cursor_shown = false;
    frame.image.clear();
    const bool too_small = columns < s.columns || rows < s.rows;
    // Graphics modes, and text screens larger than the terminal, as a
    // picture when a painter is set.
    if (s.graphics || (too_small && !finishing)) {
        if (show_picture(frame, s))
            return;
    }
    if (s.graphics) {
        notice(frame, {"The program shows a", "graphics screen,", "which this terminal", "cannot show.",
                       "F2 changes the size", "of the print."});
        return;
    }
    if (too_small && !finishing) {
        const std::string need = "at least " + std::to_string(s.columns) + "x" + std::to_string(s.rows);
        const std::string now = "(now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
        notice(frame, {"Make the terminal", need, now});
        return;
    }
    const bool mono = adapter_is_mono(s.adapter);
    // A terminal at least twice the screen's size both ways shows it
    // enlarged by the largest whole factor that fits.
    const int factor = s.columns > 0 && s.rows > 0 ? std::max(1, std::min(columns / s.columns, rows / s.rows)) : 1;
    // Centred; when the program ends in a terminal too small for it, what
    // fits from the top left stays.
    const int top = std::max(0, (rows - s.rows * factor) / 2);
    // For example, an 80x25 screen in a 170x60 terminal gets factor 2, top 5 and left 5. In a
    // terminal too small for the screen, factor is 1 and top and left clamp to 0.
    const int left = std::max(0, (columns - s.columns * factor) / 2);
    // The bounds stop at the terminal's size, so a finishing terminal that is too small keeps the
    // top-left part.
    for (int r = 0; r < std::min<int>(s.rows, rows); ++r) {
        for (int c = 0; c < std::min<int>(s.columns, columns); ++c) {
            const uint16_t cell = s.cells[size_t(r) * s.columns + size_t(c)];
            // The high byte is the attribute and the low byte the CP437 character.
            const cell_colours look = scheme_colours(static_cast<uint8_t>(cell >> 8), mono, colours);
            terminal_cell out;
            out.plain = false;
            // A disabled display shows spaces on colour 0, still in the frame's own colours rather
            // than plain.
            out.character = s.enabled ? cp437_to_unicode[cell & 0xFF] : U' ';
            out.foreground = rgbi_colour(s.enabled ? look.foreground : 0);
            out.background = rgbi_colour(s.enabled ? look.background : 0);
            out.underline = s.enabled && look.underline;
            if (s.enabled && look.invisible)
                out.character = U' ';
            // Each screen cell fills factor by factor terminal cells. enlarged_cell splits quarter
            // blocks across them, keeps shades in every cell, keeps other characters only in the
            // middle cell, and underlines only the bottom row.
            for (int i = 0; i < factor; ++i) {
                for (int j = 0; j < factor; ++j)
                    frame.cells[size_t(top + r * factor + i) * size_t(columns) + size_t(left + c * factor + j)] =
                        enlarged_cell(out, factor, i, j);
            }
        }
    }
    if (s.enabled && s.cursor_row < std::min<int>(s.rows, rows) && s.cursor_column < std::min<int>(s.columns, columns)) {
        frame.cursor_shown = true;
        // The cursor sits on the bottom row of its enlarged cell, in its left column. For example,
        // with factor 2, cursor row 3 and top 5, the terminal row is 5 + 6 + 1 = 12.
        frame.cursor_row = top + s.cursor_row * factor + factor - 1;
        frame.cursor_column = left + s.cursor_column * factor;
    }
}
