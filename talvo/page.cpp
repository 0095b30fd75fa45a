// A page: the status row with the line and column of the top-left
// character, then one large row for each line of the window, shifted left by
// column_offset and cut at the right edge.
#include "talvo.h"

#include <stdio.h>

enum : uint16_t {
    ROW_BUFFER = 100, // a row's text and its terminating NUL
};

static char row_buffer[ROW_BUFFER];

void draw_page()
{
    if (wrap_lines) {
        draw_wrapped_page();
        return;
    }
    draw_status_row();
    screen_state.text_kind = normal;
    const uint16_t rows = window_rows();
    for (uint16_t i = 0; i < rows; ++i)
        draw_text_row(i);
}

void draw_status_row()
{
    pc_video_set_cursor(0, 0);
    screen_state.text_kind = info;
    // Both numbers count from 1 and are printed unsigned at full width.
    sprintf(row_buffer, "%lu:%lu", static_cast<unsigned long>(top_line + 1),
            static_cast<unsigned long>(column_offset) + 1ul);
    write_row(0, row_buffer);
}

void draw_text_row(uint16_t i)
{
    const line_entry& line = line_index[i];
    const uint16_t row = static_cast<uint16_t>(i + 1);
    if (line.line_length < column_offset) {
        write_row(row, " ");
        return;
    }
    uint16_t room = screen_state.row_chars;
    if (room > ROW_BUFFER - 1)
        room = ROW_BUFFER - 1;
    const uint16_t shown_length = static_cast<uint16_t>(line.line_length - column_offset);
    const uint16_t count = shown_length < room ? shown_length : room;
    const pc_far_size from = line.line_start + column_offset;
    for (uint16_t c = 0; c < count; ++c)
        row_buffer[c] = static_cast<char>(pc_far_get(from + c));
    row_buffer[count] = 0;
    write_row(row, row_buffer);
}
