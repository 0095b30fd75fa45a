// The key loop: moves of the window and the column offset, the zoom key,
// automatic page-down, the help screen and the screen for keys without a
// command. A move that cannot be made beeps and changes nothing.
#include "talvo.h"

// Commands by key value: BIOS scan codes of extended keys, and the two
// character keys that have commands.
enum : uint16_t {
    // Given to every character key except Tab and Esc; it matches no case of the command switch,
    // so it reaches the bad-key screen.
    NO_COMMAND = 1, // every other character key
    KEY_TAB = 9,
    KEY_SHIFT_TAB = 0x0F,
    KEY_ESC = 27,
    KEY_F1 = 0x3B,
    KEY_F2 = 0x3C,
    KEY_F3 = 0x3D,
    KEY_F4 = 0x3E,
    KEY_F5 = 0x3F,
    KEY_F6 = 0x40,
    KEY_F7 = 0x41,
    KEY_F8 = 0x42,
    KEY_HOME = 0x47,
    KEY_UP = 0x48,
    KEY_PGUP = 0x49,
    KEY_LEFT = 0x4B,
    KEY_RIGHT = 0x4D,
    KEY_END = 0x4F,
    KEY_DOWN = 0x50,
    KEY_PGDN = 0x51,
};

enum : uint16_t {
    BEEP_HERTZ = 1000,
    BEEP_MS = 100,
    LAST_COLUMN_OFFSET = 0xFFFF, // the widest offset the 16-bit count holds
};

// Holds the tone for BEEP_MS before the speaker goes off, so the call blocks for that time.
void beep()
{
    pc_speaker_on(BEEP_HERTZ);
    pc_delay_ms(BEEP_MS);
    pc_speaker_off();
}

// Entries move as whole records; the window keeps consecutive lines.
static void shift_down_by_one()
{
    // Runs from the bottom entry upward so each entry is copied before it is overwritten; the
    // bottom entry is dropped and entry 0 is left for the caller, and with one row the loop does
    // nothing.
    for (uint16_t i = static_cast<uint16_t>(window_rows() - 1); i >= 1; --i)
        line_index[i] = line_index[i - 1];
}

static void shift_up_by(uint16_t n)
{
    const uint16_t rows = window_rows();
    // Entry i takes entry i + n; the last n entries keep stale values that the caller must
    // rebuild.
    for (uint16_t i = 0; i + n < rows; ++i)
        line_index[i] = line_index[i + n];
}

static void window_from_first_line()
{
    line_index[0].line_start = 0;
    line_index[0].line_length = measure_line(0);
    fill_window_down(1);
}

static void line_up()
{
    if (top_line == 0) {
        beep();
        return;
    }
    shift_down_by_one();
    line_index[0].line_start = top_line == 1 ? 0 : previous_line_start(line_index[1].line_start);
    line_index[0].line_length = measure_line(line_index[0].line_start);
    top_line -= 1;
    draw_page();
}

static void line_down()
{
    const uint16_t rows = window_rows();
    // The bottom row shows line top_line + rows - 1, so once that reaches last_line there is
    // nothing to scroll in: with 10 rows, top 0 and last 9, this beeps.
    if (top_line + rows > last_line) {
        beep();
        return;
    }
    shift_up_by(1);
    // Only the bottom entry is new, starting one byte past the NUL of the entry above it.
    fill_window_down(static_cast<uint16_t>(rows - 1));
    top_line += 1;
    draw_page();
}

// Returns false when the page cannot move (and has beeped).
static bool page_down()
{
    const uint16_t rows = window_rows();
    if (last_line - top_line <= rows) {
        beep();
        return false;
    }
    const pc_far_size below = last_line - top_line - rows + 1;
    const uint16_t step = below < rows ? static_cast<uint16_t>(below) : rows;
    const line_entry& bottom = line_index[rows - 1];
    // Taken before the shift: the first new line starts one byte past the NUL ending the current
    // bottom line.
    const pc_far_size next = bottom.line_start + bottom.line_length + 1;
    shift_up_by(step);
    const uint16_t first_new = static_cast<uint16_t>(rows - step);
    line_index[first_new].line_start = next;
    line_index[first_new].line_length = measure_line(next);
    fill_window_down(static_cast<uint16_t>(first_new + 1));
    top_line += step;
    draw_page();
    return true;
}

static void page_up()
{
    const uint16_t rows = window_rows();
    if (top_line == 0) {
        beep();
        return;
    }
    if (top_line <= rows) {
        window_from_first_line();
        top_line = 0;
    } else {
        // line_start - 1 is the NUL ending the line above the top, and fill_window_up fills rows
        // bottom to top from one byte before it, so the new bottom row holds that line. top_line
        // above rows means at least two NULs come earlier, so the start is at least 2. With 10
        // rows, top 25 becomes 15.
        fill_window_up(line_index[0].line_start - 2);
        top_line -= rows;
    }
    draw_page();
}

static void start_of_file()
{
    // Beeps only when neither the top line nor the column would change.
    if (top_line == 0 && column_offset == 0) {
        beep();
        return;
    }
    top_line = 0;
    column_offset = 0;
    window_from_first_line();
    draw_page();
}

static void end_of_file()
{
    const uint16_t rows = window_rows();
    // A column reset alone counts as a move, so it earns a redraw instead of a beep.
    bool redraw = column_offset != 0;
    column_offset = 0;
    if (last_line - top_line > rows) {
        fill_window_up(end_scan_start());
        // Puts last_line on the bottom row: with 10 rows and last_line 99 the top becomes 90.
        top_line = last_line - rows + 1;
        redraw = true;
    }
    if (redraw)
        draw_page();
    else
        beep();
}

static void set_column(uint16_t offset)
{
    column_offset = offset;
    draw_page();
}

static void column_left()
{
    if (column_offset == 0)
        beep();
    else
        set_column(static_cast<uint16_t>(column_offset - 1));
}

// Moves to the right stop at the widest offset instead of wrapping to 0.
static void columns_right(uint16_t n)
{
    if (column_offset == LAST_COLUMN_OFFSET) {
        beep();
        return;
    }
    // Clamps the step to the room left: from 0xFFF0 a move of 40 stops at 0xFFFF.
    const uint16_t room = static_cast<uint16_t>(LAST_COLUMN_OFFSET - column_offset);
    set_column(static_cast<uint16_t>(column_offset + (n < room ? n : room)));
}

static void screen_width_left()
{
    const uint16_t width = screen_state.row_chars;
    // With 20 columns, offset 25 goes to 5, offsets 1 to 20 go to 0, and offset 0 beeps.
    if (column_offset > width)
        set_column(static_cast<uint16_t>(column_offset - width));
    else if (column_offset != 0)
        set_column(0);
    else
        beep();
}

static void back_to_column_one()
{
    if (column_offset != 0)
        set_column(0);
    else
        beep();
}

static void to_end_of_longest_line()
{
    const uint16_t rows = window_rows();
    uint16_t longest = 0;
    for (uint16_t i = 0; i < rows; ++i) {
        if (line_index[i].line_length > longest)
            longest = line_index[i].line_length;
    }
    const uint16_t width = screen_state.row_chars;
    // The offset that puts the end of the window's longest line at the right edge: a length of 50
    // with 20 columns gives 30, showing characters 31 to 50; lines that fit give 0.
    const uint16_t target = longest > width ? static_cast<uint16_t>(longest - width) : 0;
    if (column_offset == target)
        beep();
    else
        set_column(target);
}

static void next_zoom_level()
{
    screen_state.zoom_level = static_cast<uint16_t>(screen_state.zoom_level + 1);
    // window_rows follows screen_state.last_row, so after the zoom either the wrapped view is
    // rebuilt or the entries below the top line are derived again for the current row count.
    apply_zoom();
    if (wrap_lines)
        wrap_again();
    else
        fill_window_down(1);
    draw_page();
}

static void switch_wrapping()
{
    if (wrap_lines)
        wrap_off();
    else
        wrap_on();
    draw_page();
}

// A move of the wrapped view: the page redrawn, or a beep.
static bool wrapped_move(bool moved)
{
    // The result is passed through so that a failed page-down can end automatic paging.
    if (moved)
        draw_page();
    else
        beep();
    return moved;
}

static void column_command(uint16_t key)
{
    switch (key) {
    case KEY_LEFT: column_left(); break;
    case KEY_RIGHT: columns_right(1); break;
    case KEY_F3:
    case KEY_SHIFT_TAB: screen_width_left(); break;
    case KEY_F4:
    case KEY_TAB: columns_right(screen_state.row_chars); break;
    case KEY_F5: back_to_column_one(); break;
    // Reached only by F6, the one other key command_loop sends here.
    default: to_end_of_longest_line(); break;
    }
}

void show_help_screen()
{
    apply_zoom();
    screen_state.text_kind = help;
    write_row(0, "ESC - QUIT");
    write_row(1, "F2  - ZOOM");
    write_row(2, "\x19 PGDN END");
    write_row(3, "\x1b F3   F5");
    write_row(4, "\x1a F4   F6");
    write_row(5, "\x18 PGUP HOM");
    // The F7 row is written only at a nonzero zoom with a seventh row to hold it.
    if (screen_state.zoom_level != 0 && screen_state.screen_rows > 6)
        write_row(6, "F7 Auto page down");
    // F8 where a row is left for it: below F7, or on a text screen of
    // more than six rows.
    if (screen_state.zoom_level != 0 && screen_state.screen_rows > 7)
        write_row(7, "F8 Wrap lines");
    else if (screen_state.zoom_level == 0 && screen_state.screen_rows > 6)
        write_row(6, "F8 - WRAP");
    // Waits for any one key and discards it, then the page is redrawn over the help text.
    uint16_t key_kind = 0;
    read_key(&key_kind);
    draw_page();
}

void show_bad_key_screen()
{
    apply_zoom();
    screen_state.text_kind = alert;
    write_row(0, "Don't know");
    write_row(1, "that key!");
    write_row(2, "F1 -- Help");
    write_row(3, "F2 -- Zoom");
    write_row(4, "ESC - Quit");
    write_row(5, "and Arrows");
    uint16_t key_kind = 0;
    read_key(&key_kind);
    draw_page();
}

void command_loop()
{
    bool auto_paging = false;
    for (;;) {
        uint16_t key = 0;
        // In automatic mode each turn waits auto_delay ms, then pages down unless a key is
        // waiting.
        if (auto_paging) {
            pc_delay_ms(auto_delay);
            if (pc_key_waiting()) {
                // A key ends the automatic mode and is used for nothing else.
                auto_paging = false;
                // The waiting key is taken and dropped; with the mode now off, the read below
                // waits for a fresh key.
                pc_key_wait();
            } else {
                key = KEY_PGDN;
            }
        }
        if (!auto_paging) {
            uint16_t kind = 0;
            key = read_key(&kind);
            // Character codes can equal scan codes ('H' is 0x48, like KEY_UP), so character keys
            // other than Tab and Esc cannot trigger a move.
            if (kind == character_key && key != KEY_TAB && key != KEY_ESC)
                key = NO_COMMAND;
        }

        // The command is chosen by the value alone, whatever the key's kind.
        // Wrapped, the moves go by rows, and the column keys have no
        // columns to move.
        switch (key) {
        case KEY_UP:
            if (wrap_lines)
                wrapped_move(wrapped_row_up());
            else
                line_up();
            break;
        case KEY_DOWN:
            if (wrap_lines)
                wrapped_move(wrapped_row_down());
            else
                line_down();
            break;
        case KEY_PGUP:
            if (wrap_lines)
                wrapped_move(wrapped_page_up());
            else
                page_up();
            break;
        case KEY_PGDN:
            // A page-down that cannot move, by key or automatic, ends automatic paging, so the
            // mode stops at the end of the text.
            if (!(wrap_lines ? wrapped_move(wrapped_page_down()) : page_down()))
                auto_paging = false;
            break;
        case KEY_HOME:
            if (wrap_lines)
                wrapped_move(wrapped_start_of_file());
            else
                start_of_file();
            break;
        case KEY_END:
            if (wrap_lines)
                wrapped_move(wrapped_end_of_file());
            else
                end_of_file();
            break;
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_F3:
        case KEY_SHIFT_TAB:
        case KEY_F4:
        case KEY_TAB:
        case KEY_F5:
        case KEY_F6:
            if (wrap_lines)
                beep();
            else
                column_command(key);
            break;
        case KEY_F1: show_help_screen(); break;
        case KEY_F2: next_zoom_level(); break;
        // Only sets the mode; the first automatic page turn comes after the next delay.
        case KEY_F7: auto_paging = true; break;
        case KEY_F8: switch_wrapping(); break;
        case KEY_ESC: break;
        default: show_bad_key_screen(); break;
        }
        // Esc does nothing in the switch and leaves the loop only here.
        if (key == KEY_ESC)
            return;
    }
}
