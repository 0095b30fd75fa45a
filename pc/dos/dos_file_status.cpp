// The status of a file name: INT 21h AX=4300h (attributes) says whether the
// name exists and is a directory or volume label; a find first (4Eh) on the
// same name, with its own transfer area, gives the size. The program's
// transfer area is put back afterwards (2Fh gets it, 1Ah sets it).
#include "pc.h"

namespace {

enum : uint16_t {
    ATTRIBUTE_HIDDEN = 0x02,
    ATTRIBUTE_SYSTEM = 0x04,
    ATTRIBUTE_VOLUME = 0x08,
    ATTRIBUTE_DIRECTORY = 0x10,
    FIND_SIZE = 0x1A, // find record: 32-bit size
    FIND_RECORD_BYTES = 43,
};

struct file_status_state {
    uint8_t find_record[FIND_RECORD_BYTES]; // private transfer area
};
file_status_state status_state = {};

bool get_attributes(const char* name, uint16_t* attributes)
{
    uint16_t ax = 0x4300;
    uint16_t cx = 0;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "+c"(cx), "=@ccc"(failed)
                 : "d"(name)
                 : "memory");
    *attributes = cx;
    return !failed;
}

} // namespace

bool pc_dos_file_status(const char* name, pc_file_status* status)
{
    uint16_t attributes = 0;
    if (!get_attributes(name, &attributes))
        return false;
    status->regular = (attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_VOLUME)) == 0;
    status->size = 0;
    if (!status->regular)
        return true;

    // The program's transfer area: ES:BX from AH=2Fh (ES is our segment).
    uint16_t ax = 0x2F00;
    uint32_t program_dta = 0;
    asm volatile("int $0x21" : "+a"(ax), "=b"(program_dta) : : "memory");
    program_dta &= 0xFFFFu;

    ax = 0x1A00;
    asm volatile("int $0x21" : "+a"(ax) : "d"(status_state.find_record) : "memory");
    ax = 0x4E00;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "c"(ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM), "d"(name)
                 : "memory");
    if (!failed) {
        const uint8_t* size = status_state.find_record + FIND_SIZE;
        status->size = static_cast<pc_far_size>(size[0]) | static_cast<pc_far_size>(size[1]) << 8 |
                       static_cast<pc_far_size>(size[2]) << 16 | static_cast<pc_far_size>(size[3]) << 24;
    } else {
        // A device (CON, NUL): it has attributes but no directory entry.
        status->regular = false;
    }
    ax = 0x1A00;
    asm volatile("int $0x21" : "+a"(ax) : "d"(program_dta) : "memory");
    return true;
}
