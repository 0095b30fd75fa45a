// The EGA: its display memory of four planes, the graphics controller
// (index 3CEh, data 3CFh) with its four latches, the sequencer's map mask
// (index 3C4h, data 3C5h) and the attribute controller's palette as the
// BIOS loads it.
//
// The text modes and the CGA-compatible graphics modes 4 to 6 are kept in
// the directly mapped window of video_memory (B8000h, or B0000h on a
// monochrome display); the planar modes 14 and 15 go through the graphics
// controller at A0000h. Like the real EGA, the controller's registers are
// write-only: reads of 3CFh and 3C5h are not decoded.
#ifndef PC_HOST_EGA_H
#define PC_HOST_EGA_H

#include <cstdint>

// Graphics controller register indices (3CEh).
enum : uint8_t {
    GC_SET_RESET = 0,
    GC_ENABLE_SET_RESET = 1,
    GC_COLOUR_COMPARE = 2,
    GC_DATA_ROTATE = 3,      // bits 0-2 rotate count, bits 3-4 function select
    GC_READ_MAP_SELECT = 4,
    GC_MODE = 5,             // bits 0-1 write mode, bit 3 read mode, bit 4 odd/even, bit 5 shift register
    GC_MISCELLANEOUS = 6,    // bit 0 graphics, bit 1 chain odd/even, bits 2-3 memory map
    GC_COLOUR_DONT_CARE = 7,
    GC_BIT_MASK = 8,
    GC_REGISTER_COUNT = 9,
};

// Fields of the data rotate and mode registers.
enum : uint8_t {
    GC_ROTATE_COUNT = 0x07,
    GC_FUNCTION_SELECT = 0x18,
    GC_FUNCTION_REPLACE = 0x00,
    GC_FUNCTION_AND = 0x08,
    GC_FUNCTION_OR = 0x10,
    GC_FUNCTION_XOR = 0x18,
    GC_WRITE_MODE = 0x03,
    GC_READ_MODE = 0x08,
    GC_MEMORY_MAP = 0x0C,
    GC_MEMORY_MAP_A0000_64K = 0x04,
};

// Sequencer register indices (3C4h).
enum : uint8_t {
    SEQ_RESET = 0,
    SEQ_CLOCKING_MODE = 1,
    SEQ_MAP_MASK = 2,         // bits 0-3: planes that CPU writes reach
    SEQ_CHARACTER_MAP_SELECT = 3,
    SEQ_MEMORY_MODE = 4,
    SEQ_REGISTER_COUNT = 5,
};

enum : uint32_t {
    EGA_PLANES = 4,
    EGA_PLANE_BYTES_MAX = 0x10000, // 64 KB a plane on a card with 256 KB
};

struct ega_graphics_controller {
    uint8_t index = 0;                        // 3CEh: register the next 3CFh write goes to
    uint8_t set_reset = 0;                    // register 0: a plane's value in write mode 0 where enabled
    uint8_t enable_set_reset = 0;             // register 1: planes that take set/reset in write mode 0
    uint8_t colour_compare = 0;               // register 2: the colour read mode 1 looks for
    uint8_t data_rotate = 0;                  // register 3: rotate count and function select
    uint8_t read_map_select = 0;              // register 4: the plane read mode 0 returns
    uint8_t mode = 0x10;                      // register 5: write mode, read mode, odd/even (text at power-on)
    uint8_t miscellaneous = 0x0E;             // register 6: memory map B8000h, chained, alphanumeric
    uint8_t colour_dont_care = 0;             // register 7: 1 = the plane takes part in the compare
    uint8_t bit_mask = 0xFF;                  // register 8: 1 = the bit comes from the new data, 0 = from the latch
    uint8_t latch[EGA_PLANES] = {};           // the four latches, loaded by every CPU read
};

struct ega_sequencer {
    uint8_t index = 0;    // 3C4h
    uint8_t map_mask = 0x03; // register 2: planes written (planes 0 and 1 in text at power-on)
};

// The card as installed.
struct ega_config {
    bool present = false;             // an EGA is installed
    bool mono_display = false;        // a monochrome display is attached
    uint32_t memory_bytes = 0x10000;  // display memory on the card: 64 KB, or 256 KB with the memory expansion
};

struct ega_state {
    ega_config config;
    uint32_t plane_bytes = 0x4000;     // bytes a plane, a quarter of the memory: 16 KB on 64 KB, 64 KB on 256 KB
    ega_graphics_controller graphics;  // 3CEh/3CFh
    ega_sequencer sequencer;           // 3C4h/3C5h
    uint8_t palette[16] = {};          // attribute controller palette: 6-bit colour of each pixel value
    uint8_t colour_plane_enable = 0x0F; // attribute controller: planes that reach the display
    uint8_t planes[EGA_PLANES][EGA_PLANE_BYTES_MAX] = {}; // display memory in the planar modes
};
extern ega_state ega_device;

void ega_reset(const ega_config& config);
// The video BIOS sets a mode: maps the memory, loads the controller's,
// the map mask's and the palette's values for the mode and clears it.
void ega_bios_mode_set(uint8_t mode);
bool ega_port_in(uint16_t port, uint8_t* value);
bool ega_port_out(uint16_t port, uint8_t value);
bool ega_planar_mode(uint8_t mode); // modes 13 to 16: four planes at A0000h

#endif
