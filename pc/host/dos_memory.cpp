// DOS memory services: the one far block. Not yet: no memory is free.
#include "pc.h"

uint8_t* host_far_block = nullptr;
pc_far_size host_far_block_size = 0;

pc_far_size pc_dos_free_far_memory() { return 0; }
bool pc_dos_allocate_far(pc_far_size) { return false; }
void pc_far_write(pc_far_size, const void*, uint16_t) {}
