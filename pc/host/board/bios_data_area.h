// The BIOS data area at segment 0040h.
#ifndef PC_HOST_BIOS_DATA_AREA_H
#define PC_HOST_BIOS_DATA_AREA_H

#include <cstdint>

struct bios_data_area_state {
    uint8_t bytes[256] = {}; // 0040h:0000h-00FFh, all zero until the reset fills it
};
extern bios_data_area_state bios_data_area;

void bios_data_area_reset(); // equipment word and CRT controller port
void bios_write_byte(uint16_t offset, uint8_t value);
void bios_write_word(uint16_t offset, uint16_t value);

#endif
