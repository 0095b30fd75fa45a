// Directory search: INT 21h AH=1Ah sets the disk transfer area, AH=4Eh
// finds the first name matching a pattern and attribute mask, AH=4Fh the
// next; each success fills the 43-byte find record in the transfer area.
#include "pc.h"

void pc_dos_set_dta(void* dta)
{
    uint16_t ax = 0x1A00;
    asm volatile("int $0x21" : "+a"(ax) : "d"(dta) : "cc", "memory");
}

bool pc_dos_find_first(const char* pattern, uint16_t attribute_mask)
{
    uint16_t ax = 0x4E00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(attribute_mask), "d"(pattern) : "memory");
    return !failed;
}

bool pc_dos_find_next()
{
    uint16_t ax = 0x4F00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : : "memory");
    return !failed;
}
