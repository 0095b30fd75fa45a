// The listing: each entry laid out over one or more large rows, its fields
// in their colours, a key wait after each screenful.
#include "mexa.h"

#include <stdio.h>
#include <string.h>

uint16_t rows_left = 0;
uint16_t rows_per_entry = 0;
uint16_t page_start = 0;

enum : uint16_t {
    SCAN_F2 = 60,
    KEY_ESC_CHARACTER = 27,
    FIELD_COLUMN = 12,       // where size, date and time line up on wide rows
    WIDE_ROW = 20,           // rows this wide line the fields up
    // Rows this wide hold any entry on one row: name and extension field
    // up to the field column, then a blank and the size (7), a blank and
    // the date (10), a blank and the time (6).
    ONE_ROW_ENTRY = FIELD_COLUMN + 1 + 7 + 1 + 10 + 1 + 6,
    DOS_EPOCH_YEAR = 1980,   // year 0 of the packed date
};

static const int32_t SIZE_LIMIT_SHOWN = 9999999; // larger sizes show as 999999+

// Field texts of the entry being drawn.
static char name_text[9];
static char ext_text[5];
static char size_text[16];
static char date_text[16];
static char time_text[8];

void format_entry(uint16_t index)
{
    const dir_entry& e = entry_table[index];
    memcpy(name_text, e.name, sizeof e.name);
    name_text[sizeof name_text - 1] = 0;
    const bool plain = e.ext[0] == 0 || strcmp(e.ext, "dir") == 0;
    ext_text[0] = plain ? ' ' : '.';
    memcpy(ext_text + 1, e.ext, sizeof e.ext);
    ext_text[sizeof ext_text - 1] = 0;

    if (display_flags & field_size) {
        if (e.size > SIZE_LIMIT_SHOWN) {
            strcpy(size_text, "999999+");
        } else {
            sprintf(size_text, "%7.7ld", static_cast<long>(e.size));
            for (char* c = size_text; *c == '0'; ++c)
                *c = ' ';
            if (size_text[6] == ' ')
                size_text[6] = '0';
        }
    }
    if (display_flags & field_date) {
        const int year = e.date >> 9;
        const int month = (e.date >> 5) & 0x0F;
        const int day = e.date & 0x1F;
        // The whole year: the packed date runs from 1980 to 2107, always
        // four digits, so the date is always 10 characters.
        sprintf(date_text, "%d-%2.2d-%2.2d", year + DOS_EPOCH_YEAR, month, day);
    }
    if (display_flags & field_time) {
        int hours = e.time >> 11;
        const int minutes = (e.time >> 5) & 0x3F;
        char suffix = 'A';
        if (hours == 12) {
            suffix = 'P';
        } else if (hours > 12) {
            hours -= 12;
            suffix = 'P';
        }
        sprintf(time_text, "%2.2d:%2.2d%c", hours, minutes, suffix);
    }
}

void compute_rows_per_entry()
{
    const uint16_t r = screen_state.row_chars;
    const bool dated = (display_flags & (field_date | field_time)) != 0;
    if (r >= ONE_ROW_ENTRY) {
        rows_per_entry = 1;
    } else if (r >= WIDE_ROW) {
        // The size always fits behind the field column; a date or a time
        // may have to go to a second row, where both fit.
        rows_per_entry = dated ? 2 : 1;
    } else {
        rows_per_entry = 2;
        if (display_flags & field_size)
            ++rows_per_entry;
        if (display_flags & field_date)
            ++rows_per_entry;
        if (display_flags & field_time)
            ++rows_per_entry;
    }
}

// The column the next cell of the entry goes to.
static uint16_t column = 0;

// One cell at the current column and row. On rows narrower than a field
// (a 40-column screen at start gives 5 characters) the cells past the
// row's end, and any row below the screen, are left undrawn.
static void put_cell(char character, uint8_t kind)
{
    if (column < screen_state.row_chars && rows_left != 0) {
        const uint16_t row = static_cast<uint16_t>(screen_state.screen_rows - rows_left);
        draw_glyph(column, row, static_cast<uint8_t>(character), text_kind_attribute(kind));
    }
    ++column;
}

static void put_text(const char* text, uint8_t kind)
{
    for (; *text != 0; ++text)
        put_cell(*text, kind);
}

static void end_row(uint8_t kind)
{
    while (column < screen_state.row_chars)
        put_cell(' ', kind);
    if (rows_left != 0)
        --rows_left;
    column = 0;
}

static void put_field(const char* text, uint8_t kind)
{
    const uint16_t length = static_cast<uint16_t>(strlen(text));
    if (column + length < screen_state.row_chars)
        put_cell(' ', kind);
    else
        end_row(kind);
    put_text(text, kind);
}

void layout_entry(uint16_t index)
{
    if (entry_table[index].name[0] == '.')
        return;
    format_entry(index);
    column = 0;
    put_text(name_text, normal);
    if (column + static_cast<uint16_t>(strlen(ext_text)) > screen_state.row_chars)
        end_row(normal);
    put_text(ext_text, normal);
    if (screen_state.row_chars >= WIDE_ROW) {
        while (column < FIELD_COLUMN)
            put_cell(' ', normal);
    }
    uint8_t last_kind = normal;
    if (display_flags & field_size) {
        put_field(size_text, alert);
        last_kind = alert;
    }
    if (display_flags & field_date) {
        put_field(date_text, help);
        last_kind = help;
    }
    if (display_flags & field_time) {
        put_field(time_text, info);
        last_kind = info;
    }
    end_row(last_kind);
}

void blank_rest_of_screen()
{
    while (rows_left != 0) {
        write_row(static_cast<uint16_t>(screen_state.screen_rows - rows_left), " ");
        --rows_left;
    }
}

void list_entries()
{
    compute_rows_per_entry();
    rows_left = screen_state.screen_rows;
    page_start = 0;
    for (uint16_t p = 0; p < entry_count; ++p) {
        if (rows_per_entry > rows_left) {
            blank_rest_of_screen();
            uint16_t kind = 0;
            const uint16_t key = read_key(&kind);
            rows_left = screen_state.screen_rows;
            if (kind == character_key && key == KEY_ESC_CHARACTER)
                show_closing_screen(exit_success);
            if (kind == extended_key && key == SCAN_F2) {
                ++screen_state.zoom_level;
                apply_zoom();
                rows_left = screen_state.screen_rows;
                compute_rows_per_entry();
                p = page_start;
            }
            page_start = p;
        }
        layout_entry(entry_order[p]);
    }
    blank_rest_of_screen();
    uint16_t kind = 0;
    read_key(&kind);
    show_closing_screen(exit_success);
}
