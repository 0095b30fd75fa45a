// Pictures in the terminal: graphics modes, and text screens larger than
// the terminal, drawn with Unicode block symbols (sextants, quadrants, half
// blocks) in colour, scaled to fit while keeping the monitor's 4:3 shape.
#ifndef PC_HOST_TERMINAL_PICTURE_H
#define PC_HOST_TERMINAL_PICTURE_H

#include <cstdint>

#include "picture.h"
#include "terminal.h"

// Sets the terminal presenter's picture painter (terminal_picture).
void install_terminal_picture();

// The size in cells of a picture of the monitor's 4:3 shape that fits in
// max_columns x max_rows cells, a cell being about twice as tall as wide.
void terminal_picture_size(uint16_t max_columns, uint16_t max_rows, uint16_t& columns, uint16_t& rows);

// Draws a picture into columns x rows symbol cells; false when chafa cannot.
bool paint_terminal_picture(const rgb_picture& picture, uint16_t columns, uint16_t rows,
                            terminal_picture_cells& out);

// A text cell enlarged by a whole factor into factor x factor cells: the cell
// at (row, column) of them. Half blocks and full blocks keep their shape
// (each half drawn again with quadrant symbols), shades fill every cell, and
// any other character stands in the middle on its ground; an underline runs
// along the bottom row.
terminal_cell enlarged_cell(const terminal_cell& cell, int factor, int row, int column);

#endif
