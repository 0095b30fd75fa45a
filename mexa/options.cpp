// The command line (sort keys, fields shown, zoom level, pattern), the four
// help pages and the error screen.
#include "mexa.h"

#include <stdio.h>
#include <string.h>

// Defaults before the command line is read; parse_command_line sets the pattern, key count and
// display flags back to these same values before it reads any argument.
char file_pattern[PATTERN_LENGTH + 1] = "*.*";
int16_t sort_keys[SORT_KEY_SLOTS] = {0, 0, 0, 0, 0, 0};
uint16_t sort_key_count = 0;
uint16_t display_flags = field_ext | field_name;

enum : uint16_t {
    SCAN_F2 = 60,
};

enum option_mode : uint8_t {
    sort_up = 0,
    sort_down = 1,
    display = 2,
};

static uint16_t field_of_letter(char letter)
{
    switch (letter) {
    case 'D': return field_date;
    case 'T': return field_time;
    case 'S': return field_size;
    case 'N': return field_name;
    case 'E': return field_ext;
    default: return 0;
    }
}

// The mode letter carries on through the rest of one argument until another '+', '-' or '/'
// changes it, and letters are folded to upper case first. For example, "+dt/s" stores the sort
// keys 16 (date) and 8 (time), both ascending, then adds the size bit to display_flags.
static void read_option(const char* argument)
{
    uint8_t mode = sort_up;
    for (const char* at = argument; *at != 0; ++at) {
        char letter = *at;
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        if (letter == '+') {
            mode = sort_up;
        } else if (letter == '-') {
            mode = sort_down;
        } else if (letter == '/') {
            mode = display;
        } else if (letter == 'V') {
            // Read wide and keep the low 16 bits, the same on every target;
            // apply_zoom reduces the level.
            long level = 0;
            // The number is read straight after the V. When no number follows, the zoom level is
            // left as it was, but apply_zoom still runs. Either way, the return skips whatever the
            // argument holds after the V.
            if (sscanf(at + 1, "%ld", &level) == 1)
                screen_state.zoom_level = static_cast<uint16_t>(level);
            apply_zoom();
            return;
        } else if (field_of_letter(letter) != 0) {
            const uint16_t bit = field_of_letter(letter);
            if (mode == display) {
                display_flags = static_cast<uint16_t>(display_flags | bit);
            } else if (sort_key_count < SORT_KEY_SLOTS) {
                // Sort letters beyond the sixth are ignored: there is no slot for them.
                sort_keys[sort_key_count] = static_cast<int16_t>(mode == sort_up ? bit : -bit);
                ++sort_key_count;
            }
        } else {
            // An unknown letter never comes back here, because the error screen ends the run.
            show_error_screen(argument);
        }
    }
}

void parse_command_line(int argc, char** argv)
{
    strcpy(file_pattern, "*.*");
    sort_key_count = 0;
    display_flags = field_ext | field_name;

    for (int a = 1; a < argc; ++a) {
        const char* argument = argv[a];
        // A '?' argument ends the run after the help pages, whatever the arguments after it hold.
        if (argument[0] == '?') {
            show_help_pages();
            show_closing_screen(exit_success);
        }
        if (argument[0] == '+' || argument[0] == '-' || argument[0] == '/') {
            read_option(argument);
            continue;
        }
        // Any argument that does not start with '+', '-' or '/' is taken as the pattern, so a
        // later pattern replaces an earlier one. The copy is cut to 64 characters and always ends
        // in a NUL.
        strncpy(file_pattern, argument, PATTERN_LENGTH);
        file_pattern[PATTERN_LENGTH] = 0;
        // A bare drive such as "A:" becomes "A:*.*".
        if (strlen(file_pattern) == 2 && file_pattern[1] == ':')
            strcpy(file_pattern + 2, "*.*"); // a bare drive: every entry of its directory
    }
}

static const char* const help_pages[4][6] = {
    {"MEXA args", "where args", "are -x+x/x", "- sortdown", "+ sortup", "/ display"},
    {"x is:", " D  Date", " T  Time", " S  Size", " N  Name", " E  Ext"},
    {"Example", "MEXA +dt/s", "sorted by", "Date  Time", "display", "Size"},
    {"Use file", "patterns", "such as", "MEXA A:*.*", "or JUN.WK?", " "},
};

// F2 raises the zoom level and draws the same page again at the new size; any other key moves on
// to the next page.
void show_help_pages()
{
    screen_state.text_kind = alert;
    screen_state.zoom_level = 0;
    apply_zoom();
    for (uint16_t page = 0; page < 4; ++page) {
        for (;;) {
            for (uint16_t row = 0; row < 6; ++row)
                write_row(row, help_pages[page][row]);
            uint16_t kind = 0;
            const uint16_t key = read_key(&kind);
            if (kind != extended_key || key != SCAN_F2)
                break;
            ++screen_state.zoom_level;
            apply_zoom();
        }
    }
}

void show_error_screen(const char* argument)
{
    pc_report_failure(argument, "bad option: letters D, T, S, N, E after +, - or /, and /Vn");
    screen_state.zoom_level = 0;
    apply_zoom();
    screen_state.text_kind = alert;
    write_row(0, "Error in");
    write_row(1, "Command:");
    write_row(2, argument);
    // Clears every large row below the argument, down to the last row the zoom level gives.
    for (uint16_t row = 3; row <= screen_state.last_row; ++row)
        write_row(row, " ");
    uint16_t kind = 0;
    read_key(&kind);
    show_closing_screen(exit_failure);
}
