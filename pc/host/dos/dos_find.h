// DOS directory search (INT 21h AH=1Ah set DTA, 4Eh find first, 4Fh find
// next) over the host's directories.
#ifndef PC_HOST_DOS_FIND_H
#define PC_HOST_DOS_FIND_H

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_names.h"

// Attribute bits of the find record.
enum : uint8_t {
    DOS_ATTRIBUTE_READ_ONLY = 0x01,
    DOS_ATTRIBUTE_HIDDEN = 0x02,
    DOS_ATTRIBUTE_SYSTEM = 0x04,
    DOS_ATTRIBUTE_VOLUME = 0x08,
    DOS_ATTRIBUTE_DIRECTORY = 0x10,
};

// Offsets in the 43-byte find record.
enum : uint8_t {
    FIND_ATTRIBUTE = 0x15,
    FIND_TIME = 0x16,
    FIND_DATE = 0x18,
    FIND_SIZE = 0x1A,
    FIND_NAME = 0x1E,
    FIND_RECORD_SIZE = 43,
};

struct dos_find_state {
    uint8_t* dta = nullptr;                 // disk transfer area; nullptr: the default one
    uint8_t default_dta[FIND_RECORD_SIZE] = {}; // the DTA before a program sets one
    std::string directory;                  // host directory of the search in progress
    std::string name_pattern;               // the pattern's last part, matched against DOS names
    uint16_t attribute_mask = 0;            // CX of the find first
    bool dot_entries = false;               // "." and ".." come first (not at the root)
    dos_directory entries;                  // the directory's other entries in its own order
    size_t next = 0;                        // the entry find next looks at first, the dot entries counted
};
extern dos_find_state dos_find;

void dos_find_reset();

// DOS's packed date and time of a host time (local time), held to the
// range DOS can store: 1 January 1980 00:00 to 31 December 2107 23:59:58.
void dos_pack_time(int64_t seconds_since_epoch, uint16_t& date, uint16_t& time);

#endif
