/*
 * Builds a screen_snapshot from the video BIOS state. On a Hercules card, the mode, the enable bit
 * and the text geometry come from the card's own registers instead. Graphics modes return early
 * with no cells; text modes copy every cell through video_text_cell, row by row.
 */
#include "video/display_state.h"

#include "video/mono_adapter.h"
#include "bios/video_bios.h"
#include "video/video_memory.h"

screen_snapshot take_snapshot()
{
    screen_snapshot s;
    s.adapter = video_bios.config.adapter;
    s.cursor_row = video_bios.cursor_row;
    s.cursor_column = video_bios.cursor_column;
    uint16_t columns = video_bios.text_columns;
    uint16_t rows = video_bios.text_rows;
    if (mono_adapter.config.hercules) {
        // The card shows what its registers say, whatever the BIOS set last.
        s.enabled = (mono_adapter.mode_control & HGC_MODE_VIDEO_ENABLE) != 0;
        if (mono_adapter_graphics()) {
            s.mode = "hgc";
            s.graphics = true;
            return s;
        }
        s.mode = "7";
        // The text geometry comes from the CRTC's displayed-character counts, not from the BIOS's
        // columns and rows.
        columns = mono_adapter.crtc[CRTC_HORIZONTAL_DISPLAYED];
        rows = mono_adapter.crtc[CRTC_VERTICAL_DISPLAYED];
    } else {
        s.mode = std::to_string(video_bios.mode);
        if (!video_mode_is_text(video_bios.mode)) {
            s.graphics = true;
            return s;
        }
    }
    s.columns = columns;
    s.rows = rows;
    s.cells.resize(size_t{columns} * rows);
    for (uint16_t r = 0; r < rows; ++r) {
        for (uint16_t c = 0; c < columns; ++c)
            s.cells[size_t{r} * columns + c] = video_text_cell(r, c, columns);
    }
    return s;
}
