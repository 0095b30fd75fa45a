// Adapter detection, the screen state and putting a zoom level into force.
#include "bigprint.h"

screen_state_record screen_state;

// Attribute bytes by [mono][text_kind].
static const uint8_t colour_table[2][4] = {
    // normal, alert, help, info
    {0x07, 0x0C, 0x0A, 0x09}, // colour: light grey, light red, light green, light blue
    {0x07, 0x0F, 0x0F, 0x0F}, // monochrome: normal, bright, bright, bright
};

uint8_t text_kind_attribute(uint8_t kind)
{
    return colour_table[screen_state.mono ? 1 : 0][kind];
}

enum : uint16_t {
    EGA_INFO_REQUEST_AX = 0x1200, // AH=12h alternate select (AL unused)
    EGA_INFO_REQUEST_BX = 0xFF10, // BL=10h get EGA information; BH=FFh marks "no answer"
    HERCULES_RETRACE_READS = 32768,
    MDA_STATUS_VERTICAL_RETRACE = 0x80, // status bit 7: moves on a Hercules, steady on an MDA
};

uint16_t detect_adapter()
{
    pc_ega_info regs;
    regs.bx = EGA_INFO_REQUEST_BX;
    regs.cx = 0;
    if (pc_bios_read_word(BDA_CRTC_PORT) == MDA_CRTC_INDEX) {
        pc_video_ega_info(&regs);
        const uint8_t bh = static_cast<uint8_t>(regs.bx >> 8);
        if (bh != 0xFF && bh != 0x00)
            return ega_mono;
        const uint8_t first = pc_port_in(MDA_STATUS) & MDA_STATUS_VERTICAL_RETRACE;
        for (uint16_t i = 0; i < HERCULES_RETRACE_READS; ++i) {
            if ((pc_port_in(MDA_STATUS) & MDA_STATUS_VERTICAL_RETRACE) != first)
                return hercules;
        }
        return mda;
    }
    pc_video_ega_info(&regs);
    const uint8_t bh = static_cast<uint8_t>(regs.bx >> 8);
    const uint8_t bl = static_cast<uint8_t>(regs.bx & 0xFF);
    if (bh == 0xFF)
        return cga;
    if (bl == 0)
        return ega;
    switch (regs.cx & 0x0F) {
    case 2: case 3: case 8: case 9:
        return ega_enhanced;
    default:
        return ega;
    }
}

void init_screen()
{
    screen_state.adapter = detect_adapter();
    const uint16_t a = screen_state.adapter;
    screen_state.mono = (a == mda || a == hercules || a == ega_mono) ? 1 : 0;
    screen_state.video_seg = make_far(screen_state.mono ? MONO_VIDEO_SEGMENT : COLOUR_VIDEO_SEGMENT, 0);
    screen_state.bios_columns = pc_bios_read_word(BDA_TEXT_COLUMNS);
    uint16_t rows = static_cast<uint16_t>(pc_bios_read_byte(BDA_TEXT_ROWS_M1) + 1);
    if (rows < 25)
        rows = 25;
    screen_state.bios_rows = rows;
}

void apply_zoom()
{
    int16_t mode = adapter_text_mode;
    for (;;) {
        screen_state.zoom_level = static_cast<uint16_t>(screen_state.zoom_level % 5);
        if (screen_state.zoom_level == 0) {
            screen_state.screen_width = screen_state.bios_columns;
            // Half text rows of the screen itself: one more text row would
            // let the bottom large row of a 43-line screen run off its end.
            screen_state.screen_height = static_cast<uint16_t>(screen_state.bios_rows * 2);
            screen_state.cell_width = 8;
            screen_state.cell_height = 8;
            screen_state.line_gap = 0;
            screen_state.renderer = renderer_text;
            mode = adapter_text_mode;
            break;
        }
        if (select_mode(screen_state.zoom_level, &mode))
            break;
        ++screen_state.zoom_level;
    }
    set_video_mode(mode);
    screen_state.row_chars = static_cast<uint16_t>(screen_state.screen_width / screen_state.cell_width);
    screen_state.screen_rows = static_cast<uint16_t>(
        screen_state.screen_height / (screen_state.cell_height + screen_state.line_gap));
    screen_state.last_row = static_cast<uint16_t>(screen_state.screen_rows - 1);
}

enum : uint8_t {
    BIOS_MODE_COLOUR_TEXT = 3, // 80x25 colour text
    BIOS_MODE_MONO_TEXT = 7,   // 80x25 monochrome text
};

void set_video_mode(int16_t mode)
{
    if (mode == hercules_graphics_mode) {
        hercules_graphics();
        return;
    }
    if (mode == adapter_text_mode) {
        if (screen_state.adapter == hercules) {
            hercules_text();
            return;
        }
        mode = screen_state.mono ? BIOS_MODE_MONO_TEXT : BIOS_MODE_COLOUR_TEXT;
    }
    pc_video_set_mode(static_cast<uint8_t>(mode & 0xFF));
}
