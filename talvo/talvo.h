// The large-print file viewer: its settings, its message screens and the
// steps of a run.
#ifndef TALVO_TALVO_H
#define TALVO_TALVO_H

#include "bigprint.h"

enum message_kind : uint8_t {
    usage = 0,
    cannot_open = 1,
    no_line_ends = 2,
    bad_delay = 3,
    bad_option = 4,
    no_memory = 5, // the text block cannot be had
};

// Default settings, patched in place in the program file:
// "PARM=" label, one unused digit, the zoom digit, four delay digits,
// the wrap byte ('W': lines start wrapped, anything else: not), four
// unused bytes, the terminator.
extern char parm_block[17];

extern const char* file_name; // the file to show, or 0 for none
extern uint16_t auto_delay;   // milliseconds between automatic page turns

void parse_command_line(int argc, char** argv);
[[noreturn]] void show_message_screen(uint8_t kind);

// ---- The text and the window of lines on screen ---------------------------
//
// The whole file sits in the one far block, each line end replaced by a NUL.
// Positions, sizes and line counts are pc_far_size: as wide as the block can
// be on the machine (32 bits on DOS, 64 on a larger host).

enum : uint16_t {
    PIECE_SIZE = 1024,         // bytes read from the file at a time
    LINE_INDEX_ENTRIES = 50,   // rows the window can describe
    END_MARKER = 10,           // stored just after the text
    // The longest line a text can hold: every piece must hold a line end,
    // so a line and its line end span at most two pieces less one byte.
    LONGEST_LINE = 2 * PIECE_SIZE - 2,
};

struct line_entry {
    pc_far_size line_start; // position of the line's first byte
    uint16_t line_length;   // bytes up to, not including, the NUL that ends it
};

extern pc_far_size load_size;   // bytes the loader may store
extern pc_far_size text_length; // text bytes stored; the end marker stands here
extern pc_far_size last_line;   // index of the last line (see load_file)
extern pc_far_size top_line;    // index of the line on text row 1
extern uint16_t column_offset;  // characters hidden at the left of every text row
extern line_entry line_index[LINE_INDEX_ENTRIES]; // entry i: the line on text row i + 1

// Text rows of the page: last_row, kept within the window's room.
inline uint16_t window_rows()
{
    const uint16_t rows = screen_state.last_row;
    if (rows == 0)
        return 1;
    return rows < LINE_INDEX_ENTRIES ? rows : static_cast<uint16_t>(LINE_INDEX_ENTRIES);
}

void load_file();
uint16_t measure_line(pc_far_size position);
void fill_window_down(uint16_t k);
pc_far_size previous_line_start(pc_far_size s);
void fill_window_up(pc_far_size p);
pc_far_size end_scan_start(); // where fill_window_up starts to put the last line on the bottom row

// ---- Page display and key commands ----------------------------------------
void draw_page();
void draw_status_row();
void draw_text_row(uint16_t i);

// ---- Wrapped lines (wrap.cpp) ---------------------------------------------
//
// While wrap_lines is set the page shows rows instead of lines: row 1 is
// the row of line top_line that starts at wrap_row_start, and the line
// window (line_index, column_offset) is left as it is until wrapping ends.
extern uint8_t wrap_lines;           // the view is wrapped
extern pc_far_size wrap_line_start;  // start of line top_line
extern pc_far_size wrap_row_start;   // where row 1's text starts in it

void wrap_on();    // row 1 keeps the character at the left of row 1
void wrap_off();   // the line of row 1 on row 1, from column 1
void wrap_again(); // after a zoom change: row 1 keeps its first character
void draw_wrapped_page();
// The moves of the wrapped view; false when the view cannot move.
bool wrapped_row_down();
bool wrapped_row_up();
bool wrapped_page_down();
bool wrapped_page_up();
bool wrapped_start_of_file();
bool wrapped_end_of_file();

void command_loop();
void beep();
void show_help_screen();
void show_bad_key_screen();

#endif
