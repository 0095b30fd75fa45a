// The large-print directory lister: its settings, the entry records and
// their order, and the steps of a run.
#ifndef MEXA_MEXA_H
#define MEXA_MEXA_H

#include "bigprint.h"

// One code per field of an entry: a display flag, and the magnitude of a
// sort key (positive ascending, negative descending).
enum field_bit : uint16_t {
    field_ext = 1,
    field_name = 2,
    field_size = 4,
    field_time = 8,
    field_date = 16,
};

enum : uint16_t {
    PATTERN_LENGTH = 64,  // characters of file_pattern before its NUL
    SORT_KEY_SLOTS = 6,   // codes sort_keys holds; further sort letters are ignored
    ENTRY_SLOTS = 1000,   // records of entry_table
    FIND_ATTRIBUTES = 0x17, // read-only, hidden, system and directories
    ATTRIBUTE_DIRECTORY = 0x10,
};

// Settings from the command line.
extern char file_pattern[PATTERN_LENGTH + 1]; // DOS search pattern
extern int16_t sort_keys[SORT_KEY_SLOTS];     // sort keys in the order given
extern uint16_t sort_key_count;               // codes in sort_keys
extern uint16_t display_flags;                // field_bit set of the fields shown

// The find record DOS fills at the disk transfer address, in DOS's layout.
struct find_record_layout {
    uint8_t reserved[21]; // DOS's own search state
    uint8_t attribute;    // 01h read-only, 02h hidden, 04h system, 10h directory
    uint16_t time;        // hours 15-11, minutes 10-5, seconds/2 4-0
    uint16_t date;        // year-1980 15-9, month 8-5, day 4-0
    uint32_t size;        // bytes
    char name[13];        // base name, "." and extension; NUL-terminated
} __attribute__((packed));
static_assert(sizeof(find_record_layout) == 43, "DOS fills 43 bytes");

// One listed entry: 21 bytes on every target.
struct dir_entry {
    int32_t size;  // bytes
    uint16_t date; // DOS packed date
    uint16_t time; // DOS packed time
    char name[9];  // the name before its first ".", or the whole dot name
    char ext[4];   // the extension, "dir" for a directory, or empty
} __attribute__((packed));
static_assert(sizeof(dir_entry) == 21, "entry records are 21 bytes");

extern find_record_layout find_record;
extern dir_entry entry_table[ENTRY_SLOTS];
extern uint16_t entry_count;              // records filled
extern uint16_t entry_order[ENTRY_SLOTS]; // indices into entry_table, as listed

// Paging.
extern uint16_t rows_left;      // large rows still free on this screen
extern uint16_t rows_per_entry; // rows reserved for one entry
extern uint16_t page_start;     // position in entry_order of this screen's first entry

// Start-up, options and help.
void parse_command_line(int argc, char** argv);
void show_help_pages();
[[noreturn]] void show_error_screen(const char* argument);

// Scan and order.
void scan_directory();
void store_entry(uint16_t index);
void order_entries();
int compare_entries(const void* first, const void* second);

// Listing.
void format_entry(uint16_t index);
void compute_rows_per_entry();
void layout_entry(uint16_t index);
void blank_rest_of_screen();
[[noreturn]] void list_entries();

#endif
