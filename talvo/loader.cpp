// Loading the file into the far block and the window of lines on screen.
//
// The text is read in pieces of PIECE_SIZE bytes; every line end becomes a
// NUL, so each line is a NUL-terminated string inside the block. Only the
// lines on screen are indexed: every other line is found by walking forward
// over NULs or scanning backward for them.
//
// Line counting. last_line counts every NUL that ends a line in the window:
// the line ends turned into NULs and the NUL bytes the file itself holds.
// After loading it is the index of the last line of the text: the last line
// ended by a NUL or, when the text does not end with a line end, the
// unterminated line after it. So the line numbers of the status row and
// every move that counts lines agree with what the window shows.
#include "talvo.h"

#include <string.h>

pc_far_size load_size = 0;
pc_far_size text_length = 0;
pc_far_size last_line = 0;
pc_far_size top_line = 0;
uint16_t column_offset = 0;
line_entry line_index[LINE_INDEX_ENTRIES];

static char piece_buffer[PIECE_SIZE];

enum : uint8_t {
    LINE_FEED = 10,
};

enum : uint16_t {
    LONGEST_MEASURE = 0xFFFF, // a line's length is a 16-bit count
};

// The progress row: row 3 holds the count of line ends read so far. After
// it has been written once, only the large characters that differ from what
// the row shows are drawn again; the screen is the same as after writing the
// whole row, at a fraction of the stores when a piece moves only the last
// digits.
static char progress_shown[24];

// The count in decimal, as "%lu" writes it, without the formatting
// machinery: the row is written after every piece.
static void format_count(pc_far_size count, char* text)
{
    char reversed[sizeof progress_shown];
    uint16_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + count % 10);
        count /= 10;
    } while (count != 0);
    while (n != 0)
        *text++ = reversed[--n];
    *text = 0;
}

static void show_progress(bool first)
{
    char text[sizeof progress_shown];
    format_count(last_line, text);
    if (first) {
        write_row(3, text);
        strcpy(progress_shown, text);
        return;
    }
    const uint8_t attribute = text_kind_attribute(screen_state.text_kind);
    const uint16_t columns = screen_state.row_chars;
    // Past either text the row shows blanks, as write_row pads it.
    bool text_ended = false;
    bool shown_ended = false;
    for (uint16_t c = 0; c < columns && c < sizeof text - 1; ++c) {
        text_ended = text_ended || text[c] == 0;
        shown_ended = shown_ended || progress_shown[c] == 0;
        if (text_ended && shown_ended)
            break;
        const char now = text_ended ? ' ' : text[c];
        const char before = shown_ended ? ' ' : progress_shown[c];
        if (now != before)
            draw_glyph(c, 3, static_cast<uint8_t>(now), attribute);
    }
    strcpy(progress_shown, text);
}

static void show_memory_warning()
{
    apply_zoom();
    screen_state.text_kind = alert;
    write_row(0, "Warning!");
    write_row(1, "File is");
    write_row(2, "larger");
    write_row(3, "than");
    write_row(4, "memory! ");
    uint16_t key_kind = 0;
    read_key(&key_kind);
}

// Turns the line ends among the first length bytes of the piece into NULs;
// returns how many there were. One pass with no branch on the bytes, which
// a compiler can do sixteen or more bytes at a time: pieces hold a line end
// every few dozen bytes, too often for a search that stops at each one.
static uint16_t mark_line_ends(char* piece, uint16_t length)
{
    uint16_t found = 0;
    for (uint16_t i = 0; i < length; ++i) {
        const char c = piece[i];
        const bool line_end = c == LINE_FEED;
        found = static_cast<uint16_t>(found + line_end);
        piece[i] = line_end ? 0 : c;
    }
    return found;
}

// The position of the last NUL among the first length bytes, which hold one.
static uint16_t last_nul_before(const char* piece, uint16_t length)
{
    uint16_t i = length;
    while (i != 0 && piece[i - 1] != 0)
        --i;
    return static_cast<uint16_t>(i - 1);
}

static uint16_t count_nuls(const char* from, const char* end)
{
    uint16_t found = 0;
    for (; from < end; ++from) {
        if (*from == 0)
            ++found;
    }
    return found;
}

// ---- load_file in its steps ------------------------------------------------

// The file's size, when the name is a regular file whose status can be read.
static pc_far_size file_size()
{
    pc_file_status status;
    if (!pc_dos_file_status(file_name, &status) || !status.regular)
        show_message_screen(cannot_open);
    return status.size;
}

// Sets load_size and allocates the block: the text and the end marker. When
// the file does not fit, the reader is warned and only the first part is
// loaded; returns whether the text is cut short so.
static bool allocate_text_block(pc_far_size size)
{
    const pc_far_size free_memory = pc_dos_free_far_memory();
    bool cut = false;
    if (size < free_memory) {
        load_size = size;
    } else {
        if (free_memory < 2)
            show_message_screen(no_memory); // not even one byte of text fits
        show_memory_warning();
        load_size = free_memory - 1;
        cut = true;
    }
    if (!pc_dos_allocate_far(load_size + 1))
        show_message_screen(no_memory);
    return cut;
}

// Reads up to load_size bytes into the block, a piece at a time, each line
// end turned into a NUL, the count of line ends shown after every piece.
static void read_pieces(int16_t handle, bool cut)
{
    last_line = 0;
    text_length = 0;
    pc_far_size remaining = load_size;
    bool ended = false;
    pc_far_size copy_position = 0;
    bool line_end_seen = false; // a line end in the text read so far
    pc_far_size open_line = 0;  // bytes read since the last line end
    while (remaining != 0 && !ended) {
        const uint16_t asked = remaining < PIECE_SIZE ? static_cast<uint16_t>(remaining) : static_cast<uint16_t>(PIECE_SIZE);
        const uint16_t got = pc_dos_read(handle, piece_buffer, asked);
        if (got < asked)
            ended = true;
        text_length += got;
        remaining -= got;

        // The search for line ends stops at a NUL byte of the file: line
        // feeds after it stay in the text. The NUL itself, and any others
        // after it, end lines in the window and are counted with them.
        const char* nul = static_cast<const char*>(memchr(piece_buffer, 0, got));
        const uint16_t searched = nul != 0 ? static_cast<uint16_t>(nul - piece_buffer) : got;
        const uint16_t found = mark_line_ends(piece_buffer, searched);
        if (found != 0) {
            line_end_seen = true;
            open_line = static_cast<pc_far_size>(got - 1 - last_nul_before(piece_buffer, searched));
        } else {
            open_line += got;
        }

        // A piece without a line end is refused, except:
        // - the piece in which a load cut short by memory stops: the text
        //   goes on in the file, and the reader has been warned that it is
        //   left out;
        // - the last piece of the text, when it holds the rest of a last
        //   line without a line end: the text before it had a line end, and
        //   the line is no longer than a line the viewer can take with one.
        //   (A text with no line end at all is still refused.)
        // A read that brings nothing (the text ended exactly with the last
        // piece) has nothing to refuse.
        const bool cut_here = cut && remaining == 0 && !ended;
        const bool last_piece = ended || (remaining == 0 && !cut);
        const bool open_last_line = last_piece && line_end_seen && open_line <= LONGEST_LINE;
        if (found == 0 && got != 0 && !cut_here && !open_last_line) {
            pc_dos_close(handle);
            show_message_screen(no_line_ends);
        }
        last_line += found;
        if (nul != 0)
            last_line += count_nuls(nul, piece_buffer + got);

        show_progress(copy_position == 0);

        pc_far_write(copy_position, piece_buffer, got);
        copy_position += got;
    }
}

// The end marker after the text, and last_line from a count of line ends
// to the index of the last line.
static void end_text()
{
    pc_far_put(text_length, END_MARKER);
    // A text that ends with a line end: the last NUL closes line last_line - 1.
    // Otherwise the unterminated line after the last NUL is the last line.
    // An empty text has just its end marker, shown as line 0.
    const bool last_line_open = text_length != 0 && pc_far_get(text_length - 1) != 0;
    if (!last_line_open && last_line != 0)
        last_line -= 1;
}

void load_file()
{
    screen_state.text_kind = info;
    write_row(0, "reading...");

    const bool cut = allocate_text_block(file_size());

    const int16_t handle = pc_dos_open_text(file_name);
    if (handle < 0)
        show_message_screen(cannot_open);

    screen_state.text_kind = info;
    write_row(0, "reading...");
    write_row(2, "records...");
    read_pieces(handle, cut);
    pc_dos_close(handle);
    end_text();

    column_offset = 0;
    top_line = 0;
    line_index[0].line_start = 0;
    line_index[0].line_length = measure_line(0);
    fill_window_down(1);
}

uint16_t measure_line(pc_far_size position)
{
    return pc_far_scan(position, 0, LONGEST_MEASURE);
}

void fill_window_down(uint16_t k)
{
    const uint16_t rows = window_rows();
    for (uint16_t i = k; i < rows; ++i) {
        line_index[i].line_start = line_index[i - 1].line_start + line_index[i - 1].line_length + 1;
        line_index[i].line_length = measure_line(line_index[i].line_start);
    }
}

pc_far_size previous_line_start(pc_far_size s)
{
    pc_far_size at = s - 2;
    while (at != 0 && pc_far_get(at) != 0)
        --at;
    return pc_far_get(at) == 0 ? at + 1 : at;
}

void fill_window_up(pc_far_size p)
{
    for (uint16_t i = window_rows(); i-- > 0;) {
        while (p != 0 && pc_far_get(p) != 0)
            --p;
        // The first line of the text has no NUL in front of it.
        const pc_far_size start = pc_far_get(p) == 0 ? p + 1 : p;
        line_index[i].line_start = start;
        line_index[i].line_length = measure_line(start);
        if (p != 0)
            --p;
    }
}

pc_far_size end_scan_start()
{
    // The last line's NUL is the last byte of the text, or, for a last line
    // without a line end, the byte after the end marker (the block's rest,
    // or a position past the block, which reads as 0).
    if (text_length >= 2 && pc_far_get(text_length - 1) == 0)
        return text_length - 2;
    return text_length;
}
