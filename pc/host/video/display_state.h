// What the emulated display shows, taken in one pass for the presenters
// and the headless dumps.
#ifndef PC_HOST_DISPLAY_STATE_H
#define PC_HOST_DISPLAY_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "video/display_adapter.h"

struct screen_snapshot {
    std::string mode;             // BIOS mode number, or "hgc" for Hercules graphics
    display_adapter adapter = display_adapter::ega; // the adapter and its display
    bool graphics = false;        // a graphics mode: no text cells
    bool enabled = true;          // the display is switched on
    uint16_t columns = 0;         // text geometry (0 in graphics modes)
    uint16_t rows = 0;
    std::vector<uint16_t> cells;  // row by row: character in the low byte, attribute in the high
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
};

screen_snapshot take_snapshot();

#endif
