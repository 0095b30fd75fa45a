// The BIOS data area at segment 0040h, read straight from memory.
#include "pc.h"

uint8_t pc_bios_read_byte(uint16_t offset) { return dos_peek_byte(BIOS_DATA_SEGMENT, offset); }

uint16_t pc_bios_read_word(uint16_t offset) { return dos_peek_word(BIOS_DATA_SEGMENT, offset); }
