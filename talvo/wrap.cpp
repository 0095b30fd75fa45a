// Wrapped lines: every line longer than a row goes on in the rows below it,
// so that prose is read by moving down only.
//
// Breaking. A row starting at position s shows the rest of its line when
// that rest fits the row (row_chars characters, the last cell included).
// Otherwise the row is continued: its last cell holds the mark (glyph 10h in
// the help colour), so it has room for row_chars - 1 characters of text,
// and it ends after the last blank among s + 1 to s + row_chars - 2 (the
// blank stays on the row), or, with no blank there, after row_chars - 1
// characters. The next row starts where this one ends. A row's breaks thus
// depend only on where it starts, and the rows of a line are found from the
// line's start forward.
//
// The view is the line on row 1 (top_line, starting at wrap_line_start)
// and the start of row 1's text in it (wrap_row_start). Moves down walk
// forward from row 1, a row at a time. Moves up need the rows before a
// position, which only a walk from the line's start can give: the rows of
// a line are remembered at every MARK_EVERY-th row (the marks), found as
// far into the line as a move has needed, so that going up inside a long
// line walks forward from the mark before it, never again from the line's
// start. Marks are kept for the two lines last gone up in, so that moving
// to and fro across the end of a long line does not walk it again.
// Nothing is wrapped ahead of what a move needs.
#include "talvo.h"

#include <stdio.h>

uint8_t wrap_lines = 0;
pc_far_size wrap_line_start = 0;
pc_far_size wrap_row_start = 0;

enum : uint8_t {
    BLANK = ' ',
    CONTINUED_MARK = 0x10, // right-pointing triangle
};

enum : uint16_t {
    MARK_EVERY = 64, // rows between two marks
    // 256 marks cover 16384 rows: a line of 65535 characters at any width
    // unless its rows are shorter than four characters. Past the last mark
    // the rows are walked from it, as far as needed.
    MARKS = 256,
    MARK_SETS = 2,
    PAGE_ROWS = 2 * LINE_INDEX_ENTRIES, // rows laid out to see a page ahead
    ROW_TEXT = 100,                     // a row's text and its terminating NUL
};

// The row that starts at a position.
struct wrap_row {
    pc_far_size start; // position of its first character
    uint16_t length;   // characters of text it shows
    bool continued;    // its line goes on in the next row
};

struct mark_set {
    pc_far_size line;          // start of the line the marks belong to
    uint16_t width;            // row_chars they were found at; 0: none
    uint16_t count;            // marks found so far
    pc_far_size marks[MARKS];  // marks[j]: start of row j * MARK_EVERY of the line
};

static mark_set mark_sets[MARK_SETS];
static uint8_t marks_in_use = 0; // the set of the line last gone up in

static wrap_row row_at(pc_far_size s)
{
    const uint16_t width = screen_state.row_chars;
    wrap_row row = {s, pc_far_scan(s, 0, static_cast<uint16_t>(width + 1)), false};
    if (row.length <= width)
        return row; // the rest of the line fits
    row.continued = true;
    const uint16_t room = static_cast<uint16_t>(width - 1);
    for (uint16_t b = static_cast<uint16_t>(room - 1); b >= 1; --b) {
        if (pc_far_get(s + b) == BLANK) {
            row.length = static_cast<uint16_t>(b + 1);
            return row;
        }
    }
    row.length = room;
    return row;
}

// Where the row after this one starts: in the same line, or at the start
// of the next line.
static pc_far_size after(const wrap_row& row)
{
    return row.start + row.length + (row.continued ? 0 : 1);
}

// The marks of the line starting at line_start, at the current row width:
// the set that has them, or the other set, which forgets its line.
static mark_set& marks_for(pc_far_size line_start)
{
    const uint16_t width = screen_state.row_chars;
    for (uint8_t i = 0; i < MARK_SETS; ++i) {
        if (mark_sets[i].width == width && mark_sets[i].line == line_start) {
            marks_in_use = i;
            return mark_sets[i];
        }
    }
    marks_in_use = static_cast<uint8_t>((marks_in_use + 1) % MARK_SETS);
    mark_set& set = mark_sets[marks_in_use];
    set.line = line_start;
    set.width = width;
    set.marks[0] = line_start;
    set.count = 1;
    return set;
}

// Finds the marks of the set's line up to position p, as far as the table
// holds.
static void marks_cover(mark_set& set, pc_far_size p)
{
    while (set.count < MARKS && set.marks[set.count - 1] < p) {
        pc_far_size s = set.marks[set.count - 1];
        for (uint16_t k = 0; k < MARK_EVERY; ++k) {
            if (s >= p)
                return; // p lies before the next mark: the rows up to it are walked from this one
            const wrap_row row = row_at(s);
            if (!row.continued)
                return; // the line ends before the next mark
            s = after(row);
        }
        set.marks[set.count++] = s;
    }
}

// Moves wrap_row_start up by at most n of the rows of the line at
// wrap_line_start that start before end (a row start of the line, or the
// start of the next line); returns how many rows are still to go.
static uint16_t rows_up_in_line(pc_far_size end, uint16_t n)
{
    mark_set& set = marks_for(wrap_line_start);
    marks_cover(set, end);
    uint16_t j = static_cast<uint16_t>(set.count - 1);
    while (j != 0 && set.marks[j] >= end)
        --j;
    // The rows from the mark up to end; only the last MARK_EVERY are kept
    // (there are more only past the marks the table holds).
    pc_far_size kept[MARK_EVERY];
    pc_far_size count = 0;
    for (pc_far_size s = set.marks[j]; s < end;) {
        kept[count % MARK_EVERY] = s;
        ++count;
        s = after(row_at(s));
    }
    const uint16_t held = count < MARK_EVERY ? static_cast<uint16_t>(count) : static_cast<uint16_t>(MARK_EVERY);
    const uint16_t taken = n < held ? n : held;
    wrap_row_start = kept[(count - taken) % MARK_EVERY];
    return static_cast<uint16_t>(n - taken);
}

static bool at_text_start() { return top_line == 0 && wrap_row_start == 0; }

// Moves row 1 up by at most n rows; returns how many it moved.
static uint16_t rows_up(uint16_t n)
{
    uint16_t to_go = n;
    while (to_go != 0 && !at_text_start()) {
        const pc_far_size end = wrap_row_start;
        if (wrap_row_start == wrap_line_start) {
            // The first row of a line: on to the last rows of the line before.
            wrap_line_start = top_line == 1 ? 0 : previous_line_start(wrap_line_start);
            top_line -= 1;
        }
        to_go = rows_up_in_line(end, to_go);
    }
    return static_cast<uint16_t>(n - to_go);
}

static void row_down()
{
    const wrap_row row = row_at(wrap_row_start);
    wrap_row_start = after(row);
    if (!row.continued) {
        wrap_line_start = wrap_row_start;
        top_line += 1;
    }
}

// The first count rows from row 1 (count at most PAGE_ROWS); returns the
// index of the text's last row among them (the row that ends line
// last_line), or count when it lies further down.
static wrap_row page_rows[PAGE_ROWS];

static uint16_t lay_out(uint16_t count)
{
    uint16_t last = count;
    pc_far_size s = wrap_row_start;
    pc_far_size line = top_line;
    for (uint16_t i = 0; i < count; ++i) {
        page_rows[i] = row_at(s);
        if (!page_rows[i].continued) {
            if (line == last_line && last == count)
                last = i;
            ++line;
        }
        s = after(page_rows[i]);
    }
    return last;
}

// ---- Switching and drawing ---------------------------------------------------

// Row 1 becomes the row that holds the character at position p of the line
// at wrap_line_start (which starts at or before p).
static void row_holding(pc_far_size p)
{
    rows_up_in_line(p + 1, 1);
}

void wrap_on()
{
    wrap_lines = 1;
    for (uint8_t i = 0; i < MARK_SETS; ++i)
        mark_sets[i].width = 0; // marks are found afresh for every wrapped view
    wrap_line_start = line_index[0].line_start;
    // Row 1 keeps the character at the left of row 1, or the line's last
    // one when the columns had passed the line's end.
    const uint16_t length = line_index[0].line_length;
    uint16_t column = column_offset;
    if (column >= length)
        column = length == 0 ? 0 : static_cast<uint16_t>(length - 1);
    row_holding(wrap_line_start + column);
}

void wrap_off()
{
    wrap_lines = 0;
    column_offset = 0;
    line_index[0].line_start = wrap_line_start;
    line_index[0].line_length = measure_line(wrap_line_start);
    fill_window_down(1);
}

void wrap_again()
{
    row_holding(wrap_row_start);
}

static char row_text[ROW_TEXT];

void draw_wrapped_page()
{
    pc_video_set_cursor(0, 0);
    screen_state.text_kind = info;
    sprintf(row_text, "%lu:%lu", static_cast<unsigned long>(top_line + 1),
            static_cast<unsigned long>(wrap_row_start - wrap_line_start + 1));
    write_row(0, row_text);

    const uint16_t rows = window_rows();
    lay_out(rows);
    screen_state.text_kind = normal;
    const uint8_t text_attribute = text_kind_attribute(normal);
    const uint8_t mark_attribute = text_kind_attribute(help);
    const uint16_t width = screen_state.row_chars;
    for (uint16_t i = 0; i < rows; ++i) {
        const wrap_row& row = page_rows[i];
        const uint16_t screen_row = static_cast<uint16_t>(i + 1);
        for (uint16_t c = 0; c < width; ++c) {
            if (row.continued && c == width - 1)
                draw_glyph(c, screen_row, CONTINUED_MARK, mark_attribute);
            else
                draw_glyph(c, screen_row, c < row.length ? pc_far_get(row.start + c) : static_cast<uint8_t>(BLANK), text_attribute);
        }
    }
}

// ---- Moves -------------------------------------------------------------------
// Each returns false when it cannot move (the caller beeps).

bool wrapped_row_down()
{
    if (lay_out(window_rows()) < window_rows())
        return false;
    row_down();
    return true;
}

bool wrapped_row_up()
{
    return rows_up(1) != 0;
}

// A page down moves by a page while a page of rows lies below, and at the
// end by just enough to put the text's last row on the bottom row.
bool wrapped_page_down()
{
    const uint16_t rows = window_rows();
    const uint16_t last = lay_out(static_cast<uint16_t>(2 * rows));
    if (last < rows)
        return false;
    const uint16_t step = last < 2 * rows ? static_cast<uint16_t>(last - rows + 1) : rows;
    for (uint16_t i = 0; i < step; ++i)
        row_down();
    return true;
}

bool wrapped_page_up()
{
    return rows_up(window_rows()) != 0;
}

bool wrapped_start_of_file()
{
    if (at_text_start())
        return false;
    top_line = 0;
    wrap_line_start = 0;
    wrap_row_start = 0;
    return true;
}

// Puts the text's last row on the bottom row, unless it is on the page.
bool wrapped_end_of_file()
{
    const uint16_t rows = window_rows();
    if (lay_out(rows) < rows)
        return false;
    // From the start of the line after the last one, a page of rows up.
    const bool closed = text_length != 0 && pc_far_get(text_length - 1) == 0;
    top_line = last_line + 1;
    wrap_line_start = closed ? text_length : text_length + 2;
    wrap_row_start = wrap_line_start;
    rows_up(rows);
    return true;
}
