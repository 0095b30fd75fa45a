#include "bios/video_bios.h"

#include "board/bios_data_area.h"
#include "video/cga.h"
#include "video/ega.h"
#include "video/mono_adapter.h"
#include "pc.h"
#include "video/video_memory.h"

video_bios_state video_bios;

enum : uint16_t {
    BDA_CURSOR_POSITION_PAGE0 = 0x0050, // low byte column, high byte row
    BLANK_CELL = 0x0720,                // a blank in attribute 07h
    MDA_MEMORY = 0x1000,
    EGA_TEXT_WINDOW = 0x8000,
    CGA_MEMORY = 0x4000,
    HERCULES_PAGE = 0x8000,
};

enum : uint8_t {
    EGA_SWITCHES_ENHANCED = 0x09, // enhanced colour display, 350 lines
    EGA_SWITCHES_MONO = 0x0B,     // monochrome display
};

enum : uint32_t {
    MONO_PHYSICAL = 0xB0000,
    COLOUR_PHYSICAL = 0xB8000,
};

bool video_mode_is_text(uint8_t mode)
{
    return mode == BIOS_MODE_40X25_COLOUR || mode == BIOS_MODE_80X25_COLOUR || mode == 0 || mode == 2 ||
           mode == BIOS_MODE_MONO_TEXT;
}

namespace {

// The text modes keep the geometry of the screen the machine started with,
// so that a start screen of 40 columns or of 43 or 50 rows stays as the
// programs measured it.
void set_text_mode(uint8_t mode)
{
    const bool mono_mode = mode == BIOS_MODE_MONO_TEXT;
    video_bios.text_columns = video_bios.config.text_columns;
    video_bios.text_rows = video_bios.config.text_rows;
    uint32_t size = EGA_TEXT_WINDOW;
    if (video_bios.config.adapter == display_adapter::mda)
        size = MDA_MEMORY;
    else if (video_bios.config.adapter == display_adapter::hercules)
        size = HERCULES_PAGE;
    else if (video_bios.config.adapter == display_adapter::cga)
        size = CGA_MEMORY;
    video_memory_map(mono_mode ? MONO_PHYSICAL : COLOUR_PHYSICAL, size);
    const uint32_t cells = uint32_t{video_bios.text_columns} * video_bios.text_rows;
    for (uint32_t i = 0; i < cells; ++i) {
        video_memory.ram[i * 2] = BLANK_CELL & 0xFF;
        video_memory.ram[i * 2 + 1] = BLANK_CELL >> 8;
    }
}

bool mode_exists(uint8_t mode)
{
    switch (video_bios.config.adapter) {
    case display_adapter::mda:
    case display_adapter::hercules:
        return mode == BIOS_MODE_MONO_TEXT;
    case display_adapter::cga:
        return mode <= BIOS_MODE_640X200_2;
    case display_adapter::ega:
    case display_adapter::ega_enhanced:
        return mode != BIOS_MODE_MONO_TEXT && mode != BIOS_MODE_EGA_640X350_MONO && mode <= 16;
    case display_adapter::ega_mono:
        return mode == BIOS_MODE_MONO_TEXT || mode == BIOS_MODE_EGA_640X350_MONO ||
               (mode >= BIOS_MODE_320X200_4 && mode <= BIOS_MODE_640X200_2);
    }
    return false;
}

void set_mode(uint8_t mode)
{
    if (!mode_exists(mode))
        return; // the BIOS ignores a mode the adapter cannot show
    video_memory_reset();
    video_bios.mode = mode;
    video_bios.cursor_row = 0;
    video_bios.cursor_column = 0;
    if (video_mode_is_text(mode))
        set_text_mode(mode);
    else if (!ega_planar_mode(mode))
        cga_set_graphics_mode(mode); // B8000h, on the EGA too (its CGA-compatible modes)
    if (adapter_is_ega(video_bios.config.adapter))
        ega_bios_mode_set(mode); // the planar modes reach the planes through A0000h
    if (adapter_is_mono(video_bios.config.adapter))
        mono_adapter_bios_mode_set(mode);
    else
        cga_bios_mode_set(mode);
    bios_write_byte(BDA_VIDEO_MODE, mode);
    bios_write_word(BDA_TEXT_COLUMNS, video_mode_is_text(mode) ? video_bios.text_columns : uint16_t{80});
    bios_write_word(BDA_CURSOR_POSITION_PAGE0, 0);
    if (adapter_is_ega(video_bios.config.adapter))
        bios_write_byte(BDA_TEXT_ROWS_M1, static_cast<uint8_t>(video_bios.text_rows - 1));
}

} // namespace

void video_bios_reset(const video_bios_config& config)
{
    video_bios = video_bios_state{};
    video_bios.config = config;
    // The EGA's BIOS answers from its card: the display attached, the
    // memory (in 64 KB steps less one) and the switch setting for that
    // display.
    if (ega_device.config.present) {
        const bool mono = ega_device.config.mono_display;
        video_bios.ega_bios = true;
        video_bios.ega_display = mono ? 1 : 0;
        video_bios.ega_memory = static_cast<uint8_t>(ega_device.config.memory_bytes / 0x10000 - 1);
        video_bios.ega_switches = mono ? EGA_SWITCHES_MONO : EGA_SWITCHES_ENHANCED;
    }
    uint8_t start_mode = BIOS_MODE_80X25_COLOUR;
    if (adapter_is_mono(config.adapter))
        start_mode = BIOS_MODE_MONO_TEXT;
    else if (config.text_columns == 40)
        start_mode = BIOS_MODE_40X25_COLOUR;
    set_mode(start_mode);
}

void pc_video_set_mode(uint8_t mode)
{
    ++video_bios.mode_sets;
    set_mode(mode);
}

void pc_video_set_cursor(uint8_t row, uint8_t column)
{
    video_bios.cursor_row = row;
    video_bios.cursor_column = column;
    bios_write_word(BDA_CURSOR_POSITION_PAGE0, static_cast<uint16_t>((row << 8) | column));
}

void pc_video_ega_info(pc_ega_info* regs)
{
    if (!video_bios.ega_bios)
        return;
    regs->bx = static_cast<uint16_t>((video_bios.ega_display << 8) | video_bios.ega_memory);
    regs->cx = video_bios.ega_switches; // CH feature bits 0
}
