// The BIOS data area at segment 0040h.
#ifndef PC_HOST_BIOS_DATA_AREA_H
#define PC_HOST_BIOS_DATA_AREA_H

#include <cstdint>

// The display the board's switches name (equipment word bits 4-5): the
// adapter the BIOS starts with, and its text mode.
enum class initial_video : uint8_t {
    colour_40x25 = 1,
    colour_80x25 = 2,
    monochrome = 3, // 80 by 25 on a monochrome adapter
};

struct bios_data_area_config {
    initial_video video = initial_video::colour_80x25;
};

struct bios_data_area_state {
    bios_data_area_config config; // the switches as set at power-on
    uint8_t bytes[256] = {};      // 0040h:0000h-00FFh, all zero until the reset fills it
};
extern bios_data_area_state bios_data_area;

// Equipment word and CRT controller port, from the switches.
void bios_data_area_reset(const bios_data_area_config& config);
void bios_write_byte(uint16_t offset, uint8_t value);
void bios_write_word(uint16_t offset, uint16_t value);

#endif
