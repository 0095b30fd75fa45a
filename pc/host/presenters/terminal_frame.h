// The terminal's picture of the display: the display snapshot turned into
// terminal cells, centred in the terminal, with the emulated cursor and the
// picture in graphics the terminal should show.
#ifndef PC_HOST_TERMINAL_FRAME_H
#define PC_HOST_TERMINAL_FRAME_H

#include <string>
#include <vector>

#include "presenters/colour_scheme.h"
#include "presenters/terminal.h"
#include "video/display_state.h"

// What the terminal should show.
struct terminal_frame {
    int rows = 0;                     // the terminal's size in cells
    int columns = 0;
    std::vector<terminal_cell> cells; // row by row
    bool cursor_shown = false;        // the emulated cursor is on the screen
    int cursor_row = 0;               // its terminal row
    int cursor_column = 0;            // its terminal column
    std::string image;                // sixel or kitty picture drawn over the cells (empty: none)
    int image_row = 0;                // at this terminal row
    int image_column = 0;             // and column
    std::string erase_image;          // what takes such pictures away (kitty); kept from the last picture that said
};

// Composes the frame of a terminal of rows x columns cells showing s in the
// reader's colours. finishing: the program's last screen, which in a
// terminal too small for it keeps what fits from the top left instead of a
// notice.
void compose_terminal_frame(const screen_snapshot& s, int rows, int columns, const colour_scheme& colours,
                            bool finishing, terminal_frame& frame);

#endif
