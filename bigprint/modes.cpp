// Graphics zoom levels. No mode is offered yet: every level from 1 to 4 is
// refused, so apply_zoom settles on the text screen.
#include "bigprint.h"

bool select_mode(uint16_t level, int16_t* video_mode)
{
    (void)level;
    (void)video_mode;
    screen_state.screen_width = 0;
    screen_state.screen_height = 0;
    screen_state.cell_width = 0;
    screen_state.cell_height = 0;
    screen_state.line_gap = 0;
    screen_state.renderer = 0;
    return false;
}
