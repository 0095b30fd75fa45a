// The terminal display: the emulated screen in the terminal the program was
// started from, keys from its keyboard, the speaker as the terminal's bell.
#ifndef PC_HOST_TERMINAL_H
#define PC_HOST_TERMINAL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "presenter.h"
#include "settings.h"

// One terminal cell as the presenter draws it.
struct terminal_cell {
    char32_t character = U' ';   // Unicode character shown
    uint32_t foreground = 0xAAAAAA; // 0xRRGGBB of the letters
    uint32_t background = 0x000000; // 0xRRGGBB of the ground
    bool underline = false;      // underlined (monochrome underline attributes)
    bool plain = false;          // the terminal's own colours (notices, the border round the screen)

    bool operator==(const terminal_cell&) const = default;
};

// A picture of a graphics mode made of terminal cells.
struct terminal_picture_cells {
    uint16_t columns = 0;             // width in cells
    uint16_t rows = 0;                // height in cells
    std::vector<terminal_cell> cells; // row by row
    std::string image;                // sixel or kitty graphics drawn over the cells from their top left; empty: none
    std::string erase_image;          // what takes such a picture away again (kitty); empty: overwriting the cells does
};

// Graphics modes, and text screens larger than the terminal: a painter fills
// out with the picture of the display in force, at most max_columns by
// max_rows cells; the presenter centres it.
// While no painter is set, or it returns false, a notice stands in for it.
using terminal_picture_painter = bool (*)(uint16_t max_columns, uint16_t max_rows, terminal_picture_cells& out);
extern terminal_picture_painter terminal_picture;

// The process has a controlling terminal (/dev/tty opens).
bool terminal_available();

// The terminal presenter, in the reader's colours; on failure a one-line
// message.
std::unique_ptr<presenter> make_terminal_presenter(const host_settings& settings, std::string& error);

#endif
