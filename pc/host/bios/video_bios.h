// The video BIOS, INT 10h: mode set, cursor position and the EGA
// information call.
#ifndef PC_HOST_VIDEO_BIOS_H
#define PC_HOST_VIDEO_BIOS_H

#include <cstdint>

#include "video/display_adapter.h"

// The adapter the BIOS drives, and the text screen the machine starts with,
// which every text mode set keeps (40 columns, or 43 or 50 rows on an EGA).
struct video_bios_config {
    display_adapter adapter = display_adapter::cga;
    uint16_t text_columns = 80;
    uint16_t text_rows = 25;
};

struct video_bios_state {
    video_bios_config config;    // as installed
    uint8_t mode = 0;            // BIOS mode in force (0049h)
    uint16_t text_columns = 80;  // geometry of the text mode in force
    uint16_t text_rows = 25;
    uint8_t cursor_row = 0;      // cursor of display page 0
    uint8_t cursor_column = 0;
    uint32_t mode_sets = 0;      // INT 10h AH=00h calls since power-on (not counting the power-on mode)
    // The EGA information call (AH=12h BL=10h); without an EGA BIOS the
    // registers come back as loaded.
    bool ega_bios = false;       // an EGA BIOS answers
    uint8_t ega_display = 0;     // BH: 0 colour, 1 monochrome
    uint8_t ega_memory = 0;      // BL: 0 64 KB ... 3 256 KB
    uint8_t ega_switches = 0;    // CL: configuration switch setting
};
extern video_bios_state video_bios;

// Answers for the adapter (an EGA's BIOS as its card is installed), and
// sets the power-on text mode: programs the cards' registers and writes the
// mode into the BIOS data area.
void video_bios_reset(const video_bios_config& config);

enum : uint8_t {
    BIOS_MODE_40X25_COLOUR = 1,
    BIOS_MODE_80X25_COLOUR = 3,
    BIOS_MODE_320X200_4 = 4,
    BIOS_MODE_640X200_2 = 6,
    BIOS_MODE_MONO_TEXT = 7,
    BIOS_MODE_EGA_640X200_16 = 14,
    BIOS_MODE_EGA_640X350_MONO = 15,
};

bool video_mode_is_text(uint8_t mode);

#endif
