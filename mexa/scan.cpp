// The directory scan into fixed entry records, and their order.
#include "mexa.h"

#include <stdlib.h>
#include <string.h>

find_record_layout find_record;
dir_entry entry_table[ENTRY_SLOTS];
uint16_t entry_count = 0;
uint16_t entry_order[ENTRY_SLOTS];

// Fills entries in the order DOS finds them. Matches beyond the 1000th are dropped without notice.
void scan_directory()
{
    entry_count = 0;
    pc_dos_set_dta(&find_record);
    bool found = pc_dos_find_first(file_pattern, FIND_ATTRIBUTES);
    while (found && entry_count < ENTRY_SLOTS) {
        store_entry(entry_count);
        ++entry_count;
        // Points DOS at find_record again before each find-next call.
        pc_dos_set_dta(&find_record);
        found = pc_dos_find_next();
    }
}

// Copies at most limit characters of text that end at NUL or stop; the
// target holds limit characters and a NUL.
static void copy_part(char* target, const char* text, uint16_t length, uint16_t limit)
{
    if (length > limit)
        length = limit;
    memcpy(target, text, length);
    target[length] = 0;
}

void store_entry(uint16_t index)
{
    dir_entry& e = entry_table[index];
    e.date = find_record.date;
    e.time = find_record.time;
    e.size = static_cast<int32_t>(find_record.size);

    const char* name = find_record.name;
    // When the 13 bytes hold no NUL, all 13 are taken as the name.
    const char* end = static_cast<const char*>(memchr(name, 0, sizeof find_record.name));
    const uint16_t length =
        end != 0 ? static_cast<uint16_t>(end - name) : static_cast<uint16_t>(sizeof find_record.name);
    const char* dot = static_cast<const char*>(memchr(name, '.', length));
    // Names starting with '.' (the directory's own entries) keep their dots whole, with no
    // extension split off; layout_entry later skips them.
    if (name[0] == '.') {
        copy_part(e.name, name, length, sizeof e.name - 1);
    } else if (dot != 0) {
        // "README.TXT" splits at its first dot into "README" and "TXT". The name is cut to 8
        // characters and the extension to 3.
        copy_part(e.name, name, static_cast<uint16_t>(dot - name), sizeof e.name - 1);
        copy_part(e.ext, dot + 1, static_cast<uint16_t>(length - (dot - name) - 1), sizeof e.ext - 1);
    } else {
        copy_part(e.name, name, length, sizeof e.name - 1);
    }
    // A directory shows "dir" in place of any extension it has.
    if (find_record.attribute & ATTRIBUTE_DIRECTORY)
        strcpy(e.ext, "dir");
    if (e.ext[0] == ' ')
        e.ext[0] = 0;
}

static int32_t compare_text(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    // Compares bytes as unsigned. The result is their difference at the first mismatch, or at the
    // end of the shorter text.
    return static_cast<int32_t>(*x) - static_cast<int32_t>(*y);
}

static int32_t compare_numbers(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Keys are tried in the order given until one of them tells the entries apart. With the keys {-4,
// 2}, the larger size comes first, and entries of equal size go by name. The result is -1, 0 or 1.
int compare_entries(const void* first, const void* second)
{
    const dir_entry& a = entry_table[*static_cast<const uint16_t*>(first)];
    const dir_entry& b = entry_table[*static_cast<const uint16_t*>(second)];
    int32_t r = 0;
    for (uint16_t k = 0; k < sort_key_count && r == 0; ++k) {
        const int16_t key = sort_keys[k];
        switch (key < 0 ? -key : key) {
        case field_ext: r = compare_text(a.ext, b.ext); break;
        case field_name: r = compare_text(a.name, b.name); break;
        case field_size: r = compare_numbers(a.size, b.size); break;
        case field_time: r = compare_numbers(a.time, b.time); break;
        case field_date: r = compare_numbers(a.date, b.date); break;
        default: break;
        }
        if (key < 0)
            r = -r;
    }
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void order_entries()
{
    for (uint16_t i = 0; i < entry_count; ++i)
        entry_order[i] = i;
    // With no sort keys the listing keeps DOS's order. qsort does not promise to keep the order of
    // entries that compare equal.
    if (sort_key_count != 0 && entry_count >= 2)
        qsort(entry_order, entry_count, sizeof entry_order[0], compare_entries);
}
