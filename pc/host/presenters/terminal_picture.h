// Pictures in the terminal: graphics modes, and text screens larger than
// the terminal, drawn with Unicode block symbols (half blocks and quadrants,
// sextants where the terminal draws them) in colour, or as sixel or kitty graphics where the terminal is
// known to show them, scaled to fit while keeping the monitor's 4:3 shape.
#ifndef PC_HOST_TERMINAL_PICTURE_H
#define PC_HOST_TERMINAL_PICTURE_H

#include <cstdint>
#include <string>

#include "settings.h"
#include "video/picture.h"
#include "presenters/terminal.h"

// The pixels given (BIGPRINT_PICTURES), or where they are not given what
// the terminal envp describes is known to show: kitty graphics in kitty,
// sixels in terminals known to have them on, symbols anywhere else (inside
// tmux and screen always, as they keep no pictures).
picture_pixels choose_picture_pixels(picture_pixels given, char** envp);

// The block symbols given (BIGPRINT_SYMBOLS), or where they are not given
// sextants in the terminals known to draw them themselves (kitty, foot,
// WezTerm), else half blocks and quadrants, which common fonts have.
picture_symbols choose_picture_symbols(picture_symbols given, char** envp);

// Sets the terminal presenter's picture painter (terminal_picture), drawing
// as choose_picture_pixels says for this process's environment, in the
// reader's colours.
void install_terminal_picture(const host_settings& settings);

// The size of a terminal cell in pixels (0 when the terminal does not say).
void set_terminal_cell_pixels(uint16_t width, uint16_t height);

// The escape sequence that draws a picture over columns x rows cells from the
// cursor, as sixel or kitty graphics, for cells of cell_width x cell_height
// pixels; false when chafa cannot (or for symbols).
bool terminal_picture_image(const rgb_picture& picture, uint16_t columns, uint16_t rows, uint16_t cell_width,
                            uint16_t cell_height, picture_pixels pixels, std::string& out);

// The size in cells of a picture of the monitor's 4:3 shape that fits in
// max_columns x max_rows cells, a cell being about twice as tall as wide.
void terminal_picture_size(uint16_t max_columns, uint16_t max_rows, uint16_t& columns, uint16_t& rows);

// Draws a picture into columns x rows cells of the given block symbols;
// false when chafa cannot.
bool paint_terminal_picture(const rgb_picture& picture, uint16_t columns, uint16_t rows, picture_symbols symbols,
                            terminal_picture_cells& out);

// A text cell enlarged by a whole factor into factor x factor cells: the cell
// at (row, column) of them. Half blocks and full blocks keep their shape
// (each half drawn again with quadrant symbols), shades fill every cell, and
// any other character stands in the middle on its ground; an underline runs
// along the bottom row.
terminal_cell enlarged_cell(const terminal_cell& cell, int factor, int row, int column);

#endif
