/*
 * Drives programs inside a private tmux server and reads its pane back as cells. command_output
 * runs a command with its standard output on a pipe; tmux_session starts a server on a socket in a
 * temporary directory and sends every later command to that socket. capture reads the pane size
 * and cursor, then parses the pane text with its escape sequences, keeping SGR state in a pen,
 * into characters and colour numbers per cell. screen turns a region into a screen_dump, and
 * wait_until polls captures until a condition such as a whole picture holds.
 */
#include "terminal_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "presenters/colour_scheme.h"
#include "video/rgbi.h"
#include "video/cp437.h"
#include "run_program.h"
#include "spawn_program.h"

// The parent closes its copy of the write end before reading, since read returns 0 only once every
// write end is closed; output is read to the end before waitpid, and status is -1 when the child
// was ended by a signal.
std::string command_output(const std::vector<std::string>& argv, int* status)
{
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = spawn_program(argv, inherited_environment(), [&] {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        return true;
    });
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int s = 0;
    waitpid(pid, &s, 0);
    if (status != nullptr)
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return text;
}

// Wraps the word in single quotes and turns each quote into '\'' , so it's becomes 'it'\''s',
// which the shell reads back as it's.
std::string shell_quote(const std::string& word)
{
    std::string q = "'";
    for (char c : word) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// True only when "tmux -V" exits 0; a tmux that cannot be run ends the child with 127 from
// spawn_program.
bool tmux_available()
{
    int status = -1;
    command_output({"tmux", "-V"}, &status);
    return status == 0;
}

namespace {

// UTF-8 text to characters.
std::u32string decode_utf8(const std::string& s, size_t& i, size_t end)
{
    std::u32string out;
    // Stops on an escape byte with i left on it, so the caller can parse the sequence; otherwise i
    // moves past each decoded character up to end.
    while (i < end) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B)
            break;
        char32_t c = b;
        size_t n = 1;
        if (b >= 0xF0 && i + 3 < s.size() + 1) {
            c = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            n = 4;
        } else if (b >= 0xE0) {
            c = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            n = 3;
        } else if (b >= 0xC0) {
            c = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            n = 2;
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// ANSI colour numbers 0-7 as PC colour numbers.
const int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};


// Colours 232 to 255 are a grey ramp: 232 gives 8 and 255 gives 238 in each channel. Others are
// n-16 as a 6x6x6 index: 196 gives 180, so levels[5], levels[0], levels[0].
uint32_t rgb_of_256(int n)
{
    static const int levels[6] = {0, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    if (n >= 232) {
        const uint32_t g = uint32_t(8 + (n - 232) * 10);
        return (g << 16) | (g << 8) | g;
    }
    n -= 16;
    return uint32_t(levels[n / 36] << 16 | levels[(n / 6) % 6] << 8 | levels[n % 6]);
}

// -1 in foreground or background stands for the terminal's default colour rather than a colour
// number.
struct pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
};

// One SGR sequence's parameters applied to the pen.
void apply_sgr(const std::string& params, pen& p)
{
    // Colons split like semicolons, so 38:5:n and 38;5;n parse alike; the appended ';' flushes the
    // last number, and an empty parameter counts as 0, so a bare ESC[m resets the pen.
    std::vector<int> v;
    std::string number;
    for (char c : params + ";") {
        if (c == ';' || c == ':') {
            v.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
        } else {
            number += c;
        }
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const int n = v[i];
        if (n == 0) {
            p = pen{};
        } else if (n == 1) {
            p.bold = true;
        } else if (n == 22) {
            p.bold = false;
        } else if (n == 4) {
            p.underline = true;
        } else if (n == 24) {
            p.underline = false;
        } else if (n == 7) {
            p.reverse = true;
        } else if (n == 27) {
            p.reverse = false;
        } else if (n >= 30 && n <= 37) {
            p.foreground = pc_of_ansi[n - 30];
        } else if (n >= 90 && n <= 97) {
            p.foreground = pc_of_ansi[n - 90] + 8;
        } else if (n >= 40 && n <= 47) {
            p.background = pc_of_ansi[n - 40];
        } else if (n >= 100 && n <= 107) {
            p.background = pc_of_ansi[n - 100] + 8;
        } else if (n == 39) {
            p.foreground = -1;
        } else if (n == 49) {
            p.background = -1;
        } else if ((n == 38 || n == 48) && i + 1 < v.size()) {
            int colour = -1;
            if (v[i + 1] == 5 && i + 2 < v.size()) {
                const int k = v[i + 2];
                colour = k < 8 ? pc_of_ansi[k] : k < 16 ? pc_of_ansi[k - 8] + 8 : nearest_rgbi_colour(rgb_of_256(k));
                i += 2;
            } else if (v[i + 1] == 2 && i + 4 < v.size()) {
                colour = nearest_rgbi_colour(uint32_t(v[i + 2] << 16 | v[i + 3] << 8 | v[i + 4]));
                i += 4;
            }
            (n == 38 ? p.foreground : p.background) = colour;
        }
    }
}

uint8_t cp437_of(char32_t c)
{
    const int code = cp437_from_unicode(c);
    return code < 0 ? uint8_t{'?'} : static_cast<uint8_t>(code);
}

} // namespace

std::string terminal_capture::line(int row) const
{
    std::string out;
    for (int c = 0; c < columns; ++c)
        append_utf8(out, at(row, c).character);
    // Trailing spaces are dropped, so an all-blank row gives an empty string.
    const size_t end = out.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

std::string terminal_capture::text() const
{
    std::string out;
    for (int r = 0; r < rows; ++r)
        out += line(r) + "\n";
    return out;
}

screen_dump terminal_capture::screen(int top, int left, uint16_t width, uint16_t height, const std::string& adapter) const
{
    screen_dump d;
    d.header["adapter"] = adapter;
    d.header["cols"] = std::to_string(width);
    d.header["rows"] = std::to_string(height);
    d.columns = width;
    d.rows = height;
    // Cells beyond the capture keep this fill value; cells inside take foreground 7 and background
    // 0 where the capture has defaults.
    d.cells.assign(size_t{width} * height, 0x0720);
    for (int r = 0; r < height && top + r < rows; ++r) {
        for (int c = 0; c < width && left + c < columns; ++c) {
            const captured_cell& cell = at(top + r, left + c);
            const int fg = cell.foreground < 0 ? 7 : cell.foreground;
            const int bg = cell.background < 0 ? 0 : cell.background;
            // Background goes in bits 12 to 14, masked to three bits, foreground in bits 8 to 11,
            // code in the low byte: background 1, foreground 14 and 'A' give 0x1E41.
            d.cells[size_t(r) * width + size_t(c)] =
                static_cast<uint16_t>(((bg & 7) << 12) | ((fg & 15) << 8) | cp437_of(cell.character));
        }
    }
    return d;
}

tmux_session::tmux_session(uint16_t columns, uint16_t rows, const std::string& command,
                           const std::map<std::string, std::string>& env)
{
    // Each session gets its own socket in a fresh directory, so its commands reach only its own
    // server; -f /dev/null keeps any user configuration out.
    dir_ = make_temp_dir("bigprint-tmux");
    socket_ = dir_ + "/socket";
    std::vector<std::string> args = {"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d",
                                     "-x", std::to_string(columns), "-y", std::to_string(rows)};
    // LC_ALL is set empty so that LANG decides; env entries override both, and each variable
    // reaches the new session through -e.
    std::map<std::string, std::string> variables = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
    for (const auto& [k, v] : env)
        variables[k] = v;
    for (const auto& [k, v] : variables) {
        args.push_back("-e");
        args.push_back(k + "=" + v);
    }
    // The whole command goes to sh -c as a single quoted argument.
    args.push_back("sh -c " + shell_quote(command));
    int status = -1;
    command_output(args, &status);
    if (status != 0)
        throw std::runtime_error("tmux new-session failed");
    // The window keeps its size whatever clients attach.
    tmux({"set-option", "-g", "window-size", "manual"});
}

tmux_session::~tmux_session()
{
    // Kills the server before removing its directory; the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    command_output({"tmux", "-S", socket_, "kill-server"});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string tmux_session::tmux(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv = {"tmux", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return command_output(argv);
}

void tmux_session::send_keys(const std::vector<std::string>& keys) const
{
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void tmux_session::resize(uint16_t columns, uint16_t rows) const
{
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

terminal_capture tmux_session::capture() const
{
    terminal_capture t;
    // Size and cursor come first so the cell grid is sized before parsing; text rows beyond the
    // pane height are ignored by the loop condition.
    std::istringstream size(tmux({"display-message", "-p", "#{pane_width} #{pane_height} #{cursor_x} #{cursor_y}"}));
    size >> t.columns >> t.rows >> t.cursor_column >> t.cursor_row;
    t.cells.assign(size_t{t.columns} * t.rows, captured_cell{});
    // -e keeps colour escape sequences in the text and -N keeps trailing spaces, so every column
    // of each row is present.
    const std::string text = tmux({"capture-pane", "-p", "-e", "-N"});
    pen p;
    int row = 0;
    int column = 0;
    for (size_t i = 0; i < text.size() && row < t.rows;) {
        if (text[i] == '\n') {
            ++row;
            column = 0; // the pen carries over to the next line
            ++i;
            continue;
        }
        if (text[i] == 0x1B) {
            // A sequence is taken as ESC, one introducer byte, parameters, then the first final
            // letter from this set; only SGR ('m') changes the pen, and an unterminated sequence
            // ends the parse.
            const size_t end = text.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
            if (end == std::string::npos)
                break;
            if (text[end] == 'm')
                apply_sgr(text.substr(i + 2, end - i - 2), p);
            i = end + 1;
            continue;
        }
        // Decoding stops at the line end or the next escape, whichever comes first; characters
        // past the pane width still advance column but are not stored.
        const size_t line_end = std::min(text.find('\n', i), text.size());
        for (char32_t c : decode_utf8(text, i, line_end)) {
            if (column < t.columns) {
                captured_cell& cell = t.cells[size_t(row) * t.columns + size_t(column)];
                cell.character = c;
                // Bold letters in one of the eight colours are shown bright,
                // as xterm does, before reverse video swaps the colours.
                const int foreground = p.bold && p.foreground >= 0 && p.foreground < 8 ? p.foreground + 8 : p.foreground;
                // Reverse swaps after brightening, with defaults replaced: a bold pen with
                // foreground 4, default background and reverse stores foreground 0 and background
                // 12.
                cell.foreground = p.reverse ? (p.background < 0 ? 0 : p.background) : foreground;
                cell.background = p.reverse ? (foreground < 0 ? 7 : foreground) : p.background;
                cell.underline = p.underline;
            }
            ++column;
        }
    }
    return t;
}

// Block elements U+2580 to U+259F and the sextants U+1FB00 to U+1FB3B.
bool is_picture_symbol(char32_t c)
{
    return (c >= U'\u2580' && c <= U'\u259F') || (c >= U'\U0001FB00' && c <= U'\U0001FB3B');
}

// The area is the bounding box of every cell with a set background or a picture symbol, while
// symbols counts only the symbols; rows and columns are set only when some cell matched.
picture_area find_picture(const terminal_capture& t)
{
    picture_area a;
    int bottom = -1, right = -1;
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.columns; ++c) {
            const captured_cell& cell = t.at(r, c);
            if (is_picture_symbol(cell.character))
                ++a.symbols;
            if (cell.background < 0 && !is_picture_symbol(cell.character))
                continue;
            a.top = a.top < 0 ? r : std::min(a.top, r);
            a.left = a.left < 0 ? c : std::min(a.left, c);
            bottom = std::max(bottom, r);
            right = std::max(right, c);
        }
    }
    if (a.top >= 0) {
        a.rows = bottom - a.top + 1;
        a.columns = right - a.left + 1;
    }
    return a;
}

bool wait_for_whole_picture(const tmux_session& session, int rows, int columns, size_t min_symbols,
                            terminal_capture& last)
{
    return session.wait_until(
        [&](const terminal_capture& now) {
            const picture_area p = find_picture(now);
            // Needs strictly more than min_symbols, and the box must match in both height and
            // width.
            return p.symbols > min_symbols && p.rows == rows && p.columns == columns;
        },
        last);
}

bool tmux_session::wait_until(const std::function<bool(const terminal_capture&)>& condition, terminal_capture& last,
                              std::chrono::milliseconds limit) const
{
    // Captures at least once even when the limit is zero, then polls every 50 ms; last holds the
    // final capture whether or not the condition held.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        last = capture();
        if (condition(last))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The leading "0" makes empty output parse as 0 instead of throwing.
int tmux_session::pane_pid() const { return std::stoi("0" + tmux({"display-message", "-p", "#{pane_pid}"})); }

// Reads the first child listed for the pane shell's main thread in /proc; 0 when it has none yet
// or the file cannot be read.
int tmux_session::program_pid() const
{
    const int shell = pane_pid();
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children");
    int child = 0;
    children >> child;
    return child;
}
