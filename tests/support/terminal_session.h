// Runs a program in a real terminal, a private tmux server, as a person
// uses it: keys sent by name, the pane captured with its colours and read
// back cell by cell.
#ifndef TESTS_SUPPORT_TERMINAL_SESSION_H
#define TESTS_SUPPORT_TERMINAL_SESSION_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screen_reader.h"

// One terminal cell as captured.
struct captured_cell {
    char32_t character = U' ';
    int foreground = -1; // PC colour number 0-15 nearest to what the terminal shows; -1 the terminal's own
    int background = -1;
    bool underline = false;
};

struct terminal_capture {
    uint16_t columns = 0;
    uint16_t rows = 0;
    std::vector<captured_cell> cells; // row by row
    uint16_t cursor_row = 0;
    uint16_t cursor_column = 0;

    const captured_cell& at(int row, int column) const { return cells[size_t(row) * columns + size_t(column)]; }
    std::string line(int row) const; // the row's characters as UTF-8, without the blanks at the right
    std::string text() const;        // every line, one per text row
    // The area of an emulated text screen as the screen reader takes it:
    // characters back to code page 437, colours back to attribute bytes.
    screen_dump screen(int top, int left, uint16_t columns, uint16_t rows, const std::string& adapter = "ega") const;
};

bool tmux_available();

class tmux_session {
public:
    // Starts `sh -c command` in a terminal of columns x rows, with LANG=C.UTF-8
    // and the variables of env.
    tmux_session(uint16_t columns, uint16_t rows, const std::string& command,
                 const std::map<std::string, std::string>& env = {});
    ~tmux_session();
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    void send_keys(const std::vector<std::string>& keys) const; // tmux key names: Escape, NPage, C-c, M-x, F1 ...
    void resize(uint16_t columns, uint16_t rows) const;
    terminal_capture capture() const;
    // Captures until the condition holds; the last capture either way.
    bool wait_until(const std::function<bool(const terminal_capture&)>& condition, terminal_capture& last,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    int pane_pid() const;     // the shell running the command
    int program_pid() const;  // its child (the program under test), 0 if none
    std::string tmux(const std::vector<std::string>& args) const; // a tmux command's output

private:
    std::string socket_;
    std::string dir_;
};

// The block symbols a picture is drawn with: half blocks, quadrants, sextants.
bool is_picture_symbol(char32_t c);

// Where a picture stands in a capture: the cells in colours of their own
// (the border round it keeps the terminal's), and how many of them are
// symbols.
struct picture_area {
    int top = -1, left = -1, rows = 0, columns = 0;
    size_t symbols = 0;
};
picture_area find_picture(const terminal_capture& t);

// A picture is written over several updates: waits until the terminal shows
// the whole of it, rows x columns cells holding more than min_symbols
// symbols; the last capture either way.
bool wait_for_whole_picture(const tmux_session& session, int rows, int columns, size_t min_symbols,
                            terminal_capture& last);

// Runs a command with arguments (no shell); its standard output.
std::string command_output(const std::vector<std::string>& argv, int* status = nullptr);

// Shell quoting of one word.
std::string shell_quote(const std::string& word);

#endif
