// The monochrome display adapter and the Hercules graphics card: mode
// control 3B8h, the 6845 CRT controller at 3B4h/3B5h, status 3BAh and the
// Hercules configuration switch 3BFh. An EGA on a monochrome display
// answers at the same CRT controller and status ports.
#ifndef PC_HOST_MONO_ADAPTER_H
#define PC_HOST_MONO_ADAPTER_H

#include <cstdint>

enum : uint8_t {
    HGC_MODE_GRAPHICS = 0x02,     // mode control bit 1: graphics
    HGC_MODE_VIDEO_ENABLE = 0x08, // bit 3: display on
    HGC_MODE_BLINK_ENABLE = 0x20, // bit 5: attribute bit 7 blinks
    HGC_MODE_PAGE1 = 0x80,        // bit 7: display page 1
    MDA_STATUS_HORIZONTAL_DRIVE = 0x01,
    MDA_STATUS_VIDEO = 0x08,
    HGC_STATUS_VERTICAL_SYNC = 0x80, // 0 during vertical sync on a Hercules
};

// 6845 register indices.
enum : uint8_t {
    CRTC_HORIZONTAL_TOTAL = 0,
    CRTC_HORIZONTAL_DISPLAYED = 1,
    CRTC_HORIZONTAL_SYNC_POSITION = 2,
    CRTC_SYNC_WIDTH = 3,
    CRTC_VERTICAL_TOTAL = 4,
    CRTC_VERTICAL_TOTAL_ADJUST = 5,
    CRTC_VERTICAL_DISPLAYED = 6,
    CRTC_VERTICAL_SYNC_POSITION = 7,
    CRTC_INTERLACE_MODE = 8,
    CRTC_MAXIMUM_SCAN_LINE = 9,
    CRTC_CURSOR_START = 10,
    CRTC_CURSOR_END = 11,
    CRTC_START_ADDRESS_HIGH = 12,
    CRTC_START_ADDRESS_LOW = 13,
    CRTC_CURSOR_ADDRESS_HIGH = 14,
    CRTC_CURSOR_ADDRESS_LOW = 15,
    CRTC_REGISTER_COUNT = 18,
};

// What answers at the monochrome ports.
struct mono_adapter_config {
    bool present = false;  // a monochrome CRT controller answers at 3B4h/3B5h, its status at 3BAh
    bool hercules = false; // a Hercules card: graphics, configuration switch 3BFh, status bit 7 moving
    bool ega = false;      // the controller is an EGA's on a monochrome display: no mode control 3B8h
};

struct mono_adapter_state {
    mono_adapter_config config;    // the card as installed
    bool retrace_moves = false;    // status bit 7 follows the vertical sync
    uint8_t mode_control = 0x29;   // 3B8h as last written (text, video on, blink; 80 columns)
    uint8_t config_switch = 0;     // 3BFh: 0 text only (never opened by the programs)
    uint8_t crtc_index = 0;        // 3B4h
    uint8_t crtc[CRTC_REGISTER_COUNT] = {}; // 3B5h registers
    uint32_t mode_control_writes = 0; // writes to 3B8h since power-on
};
extern mono_adapter_state mono_adapter;

// How the monochrome display shows a text attribute (mono_adapter_picture.cpp).
// The card lights the ground only for reverse video (foreground 000,
// background 111) and shows nothing for foreground and background 000; every
// other attribute is light letters on a dark ground, bright with bit 3,
// underlined when the foreground is 001. So 71h is underlined, 77h normal and
// 7Fh bright. Bit 7 blinks (not shown), or with blink disabled lights
// nothing either.
struct mono_cell_look {
    uint8_t ink = 7;        // RGBI level of the letters: 0 dark, 7 normal, 15 bright
    uint8_t ground = 0;     // of the rest of the cell: 0 dark, 7 lit
    bool underline = false; // a line under the cell
};
mono_cell_look mono_attribute_look(uint8_t attribute);

void mono_adapter_reset(const mono_adapter_config& config);
void mono_adapter_bios_mode_set(uint8_t mode); // the video BIOS sets its text mode
bool mono_adapter_port_in(uint16_t port, uint8_t* value);
bool mono_adapter_port_out(uint16_t port, uint8_t value);
bool mono_adapter_graphics(); // Hercules graphics is showing

#endif
