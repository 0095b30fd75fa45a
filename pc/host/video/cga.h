// The CGA's registers: mode control 3D8h, colour select 3D9h, the CRT
// controller at 3D4h/3D5h and status 3DAh, whose bits follow the beam. An
// EGA on a colour display answers at 3DAh with the same bits.
#ifndef PC_HOST_CGA_H
#define PC_HOST_CGA_H

#include <cstdint>

// Mode control 3D8h and colour select 3D9h.
enum : uint8_t {
    CGA_MODE_GRAPHICS = 0x02,     // 3D8h bit 1: graphics
    CGA_MODE_BLACK_WHITE = 0x04,  // bit 2: colour burst off (the third palette on an RGB monitor)
    CGA_MODE_VIDEO_ENABLE = 0x08, // bit 3
    CGA_MODE_640 = 0x10,          // bit 4: 640 by 200, one bit a pixel
    CGA_SELECT_COLOUR = 0x0F,     // 3D9h bits 0-3: background (320) or foreground (640)
    CGA_SELECT_INTENSITY = 0x10,  // bit 4: bright palette colours
    CGA_SELECT_PALETTE = 0x20,    // bit 5: palette 1 (cyan, magenta, white)
};

enum : uint8_t {
    CGA_STATUS_DISPLAY_INACTIVE = 0x01, // horizontal or vertical blanking: memory can be written without snow
    CGA_STATUS_VERTICAL_RETRACE = 0x08,
};

// What answers at the colour ports.
struct cga_config {
    bool present = false;     // the colour registers and status port 3DAh answer (a CGA, or an EGA on a colour display)
    bool snow_checks = false; // a real CGA: stores while the display draws cause snow
};

struct cga_state {
    cga_config config;           // the card as installed
    uint8_t mode_control = 0;    // 3D8h as the BIOS or the program left it
    uint8_t colour_select = 0;   // 3D9h: background/border, palette, intensity
    uint8_t crtc_index = 0;      // 3D4h
    uint8_t crtc[18] = {};       // 3D5h registers
    uint64_t stores = 0;         // stores to video memory
    uint64_t snow_stores = 0;    // of them, stores made while the display was drawing
};
extern cga_state cga_device;

void cga_reset(const cga_config& config); // also sets the video bus to watch for snow
void cga_bios_mode_set(uint8_t mode);
void cga_set_graphics_mode(uint8_t mode); // maps and clears memory for modes 4, 5 and 6
uint8_t cga_status();
bool cga_port_in(uint16_t port, uint8_t* value);
bool cga_port_out(uint16_t port, uint8_t value);

#endif
