// Graphics zoom levels: the mode table and the look-up of a level in the
// row of the adapter in force.
#include "bigprint.h"

// Widths and heights in pixels. Cells 12 or 24 wide are drawn from FONT12
// (24 doubled), 16 or 32 wide from FONT16 (32 doubled).
const int16_t mode_table[MODE_TABLE_ROWS][MODE_TABLE_LEVELS][MODE_ENTRY_VALUES] = {
    {
        // Hercules: 720 by 348, page 0 at B000h
        {720, 348, 32, 32, 2, renderer_herc_double16, hercules_graphics_mode}, // 22 x 10
        {720, 348, 24, 28, 2, renderer_herc_double12, hercules_graphics_mode}, // 30 x 11
        {720, 348, 16, 16, 2, renderer_herc, hercules_graphics_mode},          // 45 x 19
        {720, 348, 12, 14, 2, renderer_herc, hercules_graphics_mode},          // 60 x 21
    },
    {
        // CGA: BIOS modes 4 (320 by 200, four colours) and 6 (640 by 200)
        {320, 200, 16, 16, 2, renderer_cga4_16, 4}, // 20 x 11
        {320, 200, 12, 14, 2, renderer_cga4_12, 4}, // 26 x 12
        {640, 200, 16, 16, 2, renderer_cga2, 6},    // 40 x 11
        {640, 200, 12, 14, 1, renderer_cga2, 6},    // 53 x 13
    },
    {
        // EGA on a colour display: mode 4 and the planar mode 14 (640 by 200)
        {320, 200, 16, 16, 2, renderer_cga4_16, 4}, // 20 x 11
        {320, 200, 12, 14, 2, renderer_cga4_12, 4}, // 26 x 12
        {640, 200, 16, 16, 1, renderer_ega, 14},    // 40 x 11
        {640, 200, 12, 14, 1, renderer_ega, 14},    // 53 x 13
    },
    {
        // EGA on a monochrome display: mode 4 and the planar mode 15 (640 by 350)
        {320, 200, 16, 16, 2, renderer_cga4_16, 4}, // 20 x 11
        {320, 200, 12, 14, 2, renderer_cga4_12, 4}, // 26 x 12
        {640, 350, 16, 16, 2, renderer_ega, 15},    // 40 x 19
        {640, 350, 12, 14, 1, renderer_ega, 15},    // 53 x 23
    },
};

enum : int16_t {
    CGA_FOUR_COLOUR_MODE = 4, // 320 by 200, four colours
};

// What an adapter without graphics (the MDA) gets: cell width 0 is refused.
static const int16_t no_mode[MODE_ENTRY_VALUES] = {0, 0, 0, 0, 0, 0, 0};

static const int16_t* mode_entry(uint16_t level)
{
    const uint16_t at = static_cast<uint16_t>(level - 1);
    switch (screen_state.adapter) {
    case hercules:
        return mode_table[row_hercules][at];
    case cga:
        return mode_table[row_cga][at];
    case ega:
    case ega_enhanced:
        return mode_table[row_ega_colour][at];
    case ega_mono:
        return mode_table[row_ega_mono][at];
    default:
        return no_mode;
    }
}

bool select_mode(uint16_t level, int16_t* video_mode)
{
    const int16_t* entry = (level >= 1 && level <= MODE_TABLE_LEVELS) ? mode_entry(level) : no_mode;
    screen_state.screen_width = static_cast<uint16_t>(entry[entry_screen_width]);
    screen_state.screen_height = static_cast<uint16_t>(entry[entry_screen_height]);
    screen_state.cell_width = static_cast<uint16_t>(entry[entry_cell_width]);
    screen_state.cell_height = static_cast<uint16_t>(entry[entry_cell_height]);
    screen_state.line_gap = static_cast<uint16_t>(entry[entry_line_gap]);
    screen_state.renderer = static_cast<uint16_t>(entry[entry_renderer]);
    const uint16_t width = screen_state.cell_width;
    bool accepted = ((width == 12 || width == 24) && screen_state.font12_enabled != 0) ||
                    ((width == 16 || width == 32) && screen_state.font16_enabled != 0);
    // Mode 4 is a colour mode of 200 lines: an EGA decodes it at B8000h, not
    // at the B000h of a monochrome display, and its palette has no
    // monochrome video bit, so a monochrome display would stay dark. Such a
    // level is passed over like one whose font is not allowed.
    if (screen_state.mono != 0 && entry[entry_video_mode] == CGA_FOUR_COLOUR_MODE)
        accepted = false;
    if (accepted)
        *video_mode = entry[entry_video_mode];
    return accepted;
}
