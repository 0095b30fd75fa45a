// The viewer's loading and its window of lines on arbitrary bytes, then a
// walk of key commands; after every command the window must hold
// consecutive lines of the text, entry 0 the line top_line, or, with
// wrapped lines (F8), row 1 must be a row of line top_line.
//
// Input: a setup byte (adapter, screen, zoom level), the number of key
// bytes, the key bytes (see walk_of), then the file's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "fuzz_machine.h"
#include "talvo.h"

namespace {

bool loaded = false;

std::string number(pc_far_size n) { return std::to_string(static_cast<unsigned long long>(n)); }

pc_far_size nuls_before(pc_far_size end)
{
    pc_far_size n = 0;
    for (pc_far_size p = 0; p < end; ++p)
        n += pc_far_get(p) == 0;
    return n;
}

void check_text()
{
    if (pc_far_get(text_length) != END_MARKER)
        fuzz_fault("no end marker at text_length " + number(text_length));
    // last_line: the lines the window can show, less one.
    const pc_far_size nuls = nuls_before(text_length);
    const bool ends_closed = text_length != 0 && pc_far_get(text_length - 1) == 0;
    const pc_far_size expected = nuls == 0 ? 0 : nuls - (ends_closed ? 1 : 0);
    if (last_line != expected)
        fuzz_fault("last_line " + number(last_line) + ", lines less one " + number(expected));
}

// The start of the row after the one at s, by the breaking rule: the rest
// of a line that fits the row, else up to the last blank among s + 1 to
// s + width - 2, else width - 1 characters.
pc_far_size next_row(pc_far_size s, pc_far_size width)
{
    pc_far_size rest = 0;
    while (rest <= width && pc_far_get(s + rest) != 0)
        ++rest;
    if (rest <= width)
        return s + rest + 1;
    for (pc_far_size b = width - 2; b >= 1; --b) {
        if (pc_far_get(s + b) == ' ')
            return s + b + 1;
    }
    return s + width - 1;
}

// Wrapped: row 1 is a row of line top_line as the rows of that line fall
// from its start, and no later than the text's last line.
void check_wrapped_view()
{
    const pc_far_size line = wrap_line_start;
    if (line != 0 && pc_far_get(line - 1) != 0)
        fuzz_fault("wrapped row 1's line starts inside a line at " + number(line));
    if (nuls_before(line) != top_line)
        fuzz_fault("wrapped row 1 is in line " + number(nuls_before(line)) + ", top_line is " + number(top_line));
    if (top_line > last_line)
        fuzz_fault("wrapped top_line " + number(top_line) + " past last_line " + number(last_line));
    const pc_far_size line_end = line + measure_line(line);
    pc_far_size s = line;
    while (s < wrap_row_start && s <= line_end)
        s = next_row(s, screen_state.row_chars);
    if (s != wrap_row_start)
        fuzz_fault("wrapped row 1 at " + number(wrap_row_start) + " is no row start of its line (" + number(s) + ")");
}

void check_window()
{
    if (!loaded)
        return;
    if (wrap_lines) {
        check_wrapped_view();
        return;
    }
    const uint16_t rows = window_rows();
    if (rows == 0 || rows > LINE_INDEX_ENTRIES)
        fuzz_fault("window rows " + number(rows));
    for (uint16_t i = 0; i < rows; ++i) {
        const line_entry& e = line_index[i];
        if (i != 0) {
            const line_entry& above = line_index[i - 1];
            if (e.line_start != above.line_start + above.line_length + 1)
                fuzz_fault("entry " + number(i) + " does not follow the line above");
        }
        if (e.line_length != measure_line(e.line_start))
            fuzz_fault("entry " + number(i) + " length " + number(e.line_length) + ", measured " +
                       number(measure_line(e.line_start)));
    }
    const pc_far_size first = line_index[0].line_start;
    if (first != 0 && pc_far_get(first - 1) != 0)
        fuzz_fault("entry 0 starts inside a line at " + number(first));
    if (nuls_before(first) != top_line)
        fuzz_fault("entry 0 holds line " + number(nuls_before(first)) + ", top_line is " + number(top_line));
    if (top_line > last_line)
        fuzz_fault("top_line " + number(top_line) + " past last_line " + number(last_line));
}

int file_descriptor = -1;
std::string file_path;

void write_file(const uint8_t* bytes, size_t count)
{
    if (file_descriptor < 0) {
        file_descriptor = memfd_create("talvo-fuzz", MFD_CLOEXEC);
        if (file_descriptor < 0)
            fuzz_fault("no memory file");
        file_path = "/proc/self/fd/" + std::to_string(file_descriptor);
    }
    if (ftruncate(file_descriptor, 0) != 0 ||
        (count != 0 && pwrite(file_descriptor, bytes, count, 0) != static_cast<ssize_t>(count)))
        fuzz_fault("cannot write the memory file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const fuzz_setup setup = setup_of(data[0]);
    const size_t key_bytes = data[1] < size - 2 ? data[1] : size - 2;
    write_file(data + 2 + key_bytes, size - 2 - key_bytes);

    loaded = false;
    fuzz_power_on(setup.adapter, setup.columns, setup.rows, walk_of(data + 2, key_bytes), check_window);
    try {
        // The viewer's start, with the options a command line would give.
        screen_state = screen_state_record{};
        screen_state.text_kind = normal;
        screen_state.font12_enabled = 1;
        screen_state.font16_enabled = 1;
        init_screen();
        apply_zoom();
        screen_state.zoom_level = setup.zoom_level;
        apply_zoom();
        file_name = file_path.c_str();
        auto_delay = 500;
        wrap_lines = 0;
        load_file();
        check_text();
        loaded = true;
        draw_page();
        command_loop();
        show_closing_screen(exit_success);
    } catch (const program_ended& e) {
        // A failure status only from the screens that refuse the file.
        if (e.status != exit_success && (loaded || e.status != exit_failure))
            fuzz_fault("the viewer ended with status " + std::to_string(e.status));
    } catch (const keys_ended&) {
    }
    return 0;
}
