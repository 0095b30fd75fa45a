// DOS directory search. Not yet: nothing is ever found.
#include "pc.h"

void pc_dos_set_dta(void*) {}
bool pc_dos_find_first(const char*, uint16_t) { return false; }
bool pc_dos_find_next() { return false; }
