// DOS file services over POSIX files. Not yet: every name fails.
#include "pc.h"

bool pc_dos_file_status(const char*, pc_file_status*) { return false; }
int16_t pc_dos_open_text(const char*) { return -1; }
uint16_t pc_dos_read(int16_t, void*, uint16_t) { return 0; }
void pc_dos_close(int16_t) {}
