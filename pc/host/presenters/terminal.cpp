// The terminal display, through ncursesw: each text cell of the emulated
// screen is one terminal cell, centred in the terminal; only cells that
// changed are written, at most at frame rate and always before the program
// waits. The terminal stays in its normal screen, so the closing screen is
// left in place when the program ends.

// The BIOS key words by name, taken before curses.h claims the KEY_ names.
#include "bios/key_names.h"
namespace bios_key {
constexpr uint16_t esc = KEY_ESC, enter = KEY_ENTER, tab = KEY_TAB, shift_tab = KEY_SHIFT_TAB,
                   backspace = KEY_BACKSPACE, f1 = KEY_F1, up = KEY_UP, down = KEY_DOWN, left = KEY_LEFT,
                   right = KEY_RIGHT, page_up = KEY_PGUP, page_down = KEY_PGDN, home = KEY_HOME, end = KEY_END;
constexpr uint16_t shift_f1 = 0x5400;  // Shift+F1 to Shift+F10: 5400h-5D00h
constexpr uint16_t f11 = 0x8500, f12 = 0x8600;
constexpr uint16_t insert = KEY_INSERT, del = KEY_DELETE;
constexpr uint16_t ctrl_enter = 0x1C0A;
} // namespace bios_key

#define NCURSES_NOMACROS
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <thread>

#include "presenters/terminal.h"

#include "bios/keyboard_bios.h"

#include "presenters/colour_scheme.h"
#include "video/cp437.h"
#include "video/rgbi.h"
#include "video/display_state.h"
#include "dos/dos_console.h"
#include "presenters/terminal_picture.h"

extern "C" int tputs(const char* str, int affcnt, int (*putc)(int));
extern "C" int tgetent(char* buffer, const char* name);

terminal_picture_painter terminal_picture = nullptr;

namespace {

using steady = std::chrono::steady_clock;

constexpr auto FRAME = std::chrono::microseconds(1000000 / 60); // at most 60 updates a second
constexpr int INPUT_SLICE_MS = 100;   // longest wait for input before the signal flags are looked at
constexpr auto BELL_GAP = std::chrono::milliseconds(50); // shortest time between two bells
constexpr int ESCAPE_DELAY_MS = 25;   // how long a lone Esc waits for the rest of a key's sequence

// --- Signals -----------------------------------------------------------------
// The handlers only set flags, or on a crash put back the terminal's saved
// modes with async-signal-safe calls; the key loop acts on the flags.

volatile sig_atomic_t pending_end_signal = 0; // SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived
volatile sig_atomic_t pending_suspend = 0;    // SIGTSTP arrived

int tty_fd = -1;                  // the controlling terminal
struct termios shell_modes {};    // the terminal's modes before the program started
bool shell_modes_saved = false;   // shell_modes holds them
char crash_restore[512] = {};     // terminfo strings resetting colours, cursor and keypad
size_t crash_restore_length = 0;  // bytes used in crash_restore

const int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_crash_action[std::size(crash_signals)];

void on_end_signal(int sig) { pending_end_signal = sig; }
void on_suspend_signal(int) { pending_suspend = 1; }

void on_crash_signal(int sig)
{
    if (shell_modes_saved)
        tcsetattr(tty_fd, TCSANOW, &shell_modes);
    if (crash_restore_length > 0) {
        const ssize_t written = write(tty_fd, crash_restore, crash_restore_length);
        (void)written;
    }
    for (size_t i = 0; i < std::size(crash_signals); ++i) {
        if (crash_signals[i] == sig)
            sigaction(sig, &previous_crash_action[i], nullptr);
    }
    raise(sig);
}

void install_handler(int sig, void (*handler)(int), struct sigaction* previous = nullptr)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a wait for input ends at once
    sigaction(sig, &action, previous);
}

// --- Terminfo strings, written through tputs --------------------------------

std::string* tputs_buffer = nullptr; // where tputs_char collects
int tputs_char(int c)
{
    tputs_buffer->push_back(static_cast<char>(c));
    return c;
}

std::string expand(const char* s)
{
    std::string out;
    if (s == nullptr || s == reinterpret_cast<const char*>(-1))
        return out;
    tputs_buffer = &out;
    tputs(s, 1, tputs_char);
    tputs_buffer = nullptr;
    return out;
}

std::string terminfo_string(const char* capability) { return expand(tigetstr(capability)); }

// --- Colours -----------------------------------------------------------------

enum class colour_depth { none, ansi8, ansi16, direct };

// ANSI colour numbers of the PC's colours 0-7 (the PC counts blue as 1,
// ANSI red); the bright half adds 8 in both.
const short ansi_of_pc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};


// --- Keys --------------------------------------------------------------------

// A function key from ncurses as the BIOS keyboard service gives it; 0 for
// keys the programs' keyboard has no word for.
uint16_t bios_word_of_key_code(int key)
{
    if (key >= KEY_F(1) && key <= KEY_F(10))
        return static_cast<uint16_t>(bios_key::f1 + (key - KEY_F(1)) * 0x100);
    if (key >= KEY_F(13) && key <= KEY_F(22))
        return static_cast<uint16_t>(bios_key::shift_f1 + (key - KEY_F(13)) * 0x100);
    switch (key) {
    case KEY_F(11): return bios_key::f11;
    case KEY_F(12): return bios_key::f12;
    case KEY_UP: return bios_key::up;
    case KEY_DOWN: return bios_key::down;
    case KEY_LEFT: return bios_key::left;
    case KEY_RIGHT: return bios_key::right;
    case KEY_PPAGE: case KEY_A3: return bios_key::page_up;
    case KEY_NPAGE: case KEY_C3: return bios_key::page_down;
    case KEY_HOME: case KEY_A1: return bios_key::home;
    case KEY_END: case KEY_C1: return bios_key::end;
    case KEY_BTAB: return bios_key::shift_tab;
    case KEY_BACKSPACE: return bios_key::backspace;
    case KEY_ENTER: return bios_key::enter;
    case KEY_IC: return bios_key::insert;
    case KEY_DC: return bios_key::del;
    default: return 0;
    }
}

// A typed character as the BIOS gives it; 0 for characters with no key word.
uint16_t bios_word_of_character(char32_t c)
{
    switch (c) {
    case 27: return bios_key::esc;
    case '\r': return bios_key::enter;
    case '\n': return bios_key::ctrl_enter;
    case '\t': return bios_key::tab;
    case 8: case 127: return bios_key::backspace;
    default: break;
    }
    if (c >= 1 && c <= 26) // Ctrl with a letter
        return key_of_ctrl_letter(static_cast<char>('a' + c - 1));
    return key_of_typed_character(c);
}

// --- The presenter -----------------------------------------------------------

class terminal_presenter final : public presenter {
public:
    explicit terminal_presenter(const colour_scheme& colours) : colours_(colours) {}
    ~terminal_presenter() override { leave(false); }

    bool start(std::string& error)
    {
        if (!use_utf8_locale()) {
            error = "BIGPRINT_DISPLAY=terminal: the terminal display needs a UTF-8 locale (e.g. LANG=C.UTF-8)";
            return false;
        }
        tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty_fd < 0) {
            error = "BIGPRINT_DISPLAY=terminal: this process has no terminal (/dev/tty: " +
                    std::string(std::strerror(errno)) + "); use BIGPRINT_DISPLAY=headless";
            return false;
        }
        tty_ = fdopen(tty_fd, "r+");
        if (tty_ == nullptr) {
            error = "BIGPRINT_DISPLAY=terminal: cannot use /dev/tty";
            return false;
        }
        shell_modes_saved = tcgetattr(tty_fd, &shell_modes) == 0;
        const char* term = std::getenv("TERM");
        screen_ = newterm(nullptr, tty_, tty_);
        if (screen_ == nullptr) {
            error = "BIGPRINT_DISPLAY=terminal: " + terminal_type_fault(term) + "; use BIGPRINT_DISPLAY=headless";
            return false;
        }
        set_term(screen_);
        active_ = true;
        keep_normal_screen();
        cbreak();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(ESCAPE_DELAY_MS);
        // The mouse wheel only: the terminal then reports presses of the
        // buttons (never their motion), so selecting text takes Shift with
        // the mouse while the program runs. Leaving curses turns it off.
        mouse_on_ = mousemask(BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr) != 0;
        mouseinterval(0);
        no_flow_control();
        choose_colours();
        follow_terminal_size();
        install_signal_handlers();
        return true;
    }

    void present() override
    {
        check_signals();
        draw();
        last_update_ = steady::now();
    }

    void wait_key() override
    {
        while (keyboard_bios_empty()) {
            read_input(INPUT_SLICE_MS);
            check_signals();
        }
    }

    void poll_keys() override
    {
        check_signals();
        if (steady::now() - last_update_ >= FRAME)
            present();
        read_input(0);
    }

    void delay(uint16_t milliseconds) override
    {
        present();
        const auto deadline = steady::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
            if (left <= 0)
                break;
            if (!read_input(static_cast<int>(std::min<long long>(left, INPUT_SLICE_MS)))) {
                // Keys arrived: they wait in the buffer; sleep out the slice.
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 10)));
            }
            check_signals();
        }
    }

    // The terminal's bell, at most one a BELL_GAP: keys dropped in a burst
    // on a full keyboard buffer ring it once.
    void tone(bool on, uint16_t) override
    {
        if (!on || !active_ || steady::now() - last_bell_ < BELL_GAP)
            return;
        beep();
        last_bell_ = steady::now();
    }

    void finish(int status) override
    {
        if (!active_)
            return;
        finishing_ = true;
        draw();
        // The program's own end, a success or a failure, leaves its closing
        // screen; an end as by a signal (Ctrl-C, 130) leaves a screen in
        // the middle of the run.
        leave(status < 128);
    }

private:
    // --- Setting up ----------------------------------------------------------

    static bool use_utf8_locale()
    {
        // Only the character type: the programs' number formats stay as they are.
        std::setlocale(LC_CTYPE, "");
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
            return true;
        return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }

    // Why the terminal type cannot be used: unknown, or known and unable to
    // move the cursor about.
    static std::string terminal_type_fault(const char* term)
    {
        if (term == nullptr || term[0] == '\0')
            return "TERM is not set, so the terminal type is unknown";
        if (tgetent(nullptr, term) == 1)
            return std::string("the terminal type TERM=") + term + " cannot show a full screen";
        return std::string("the terminal type TERM=") + term + " is unknown (it has no terminfo description here)";
    }

    // The terminal's alternate screen ("ca" mode) is not used, so the last
    // screen stays in the terminal after the end: its strings are emptied,
    // and the switch that newterm has already queued is sent and undone at
    // once.
    void keep_normal_screen()
    {
        const std::string leave_alternate = terminfo_string("rmcup");
        for (const char* capability : {"smcup", "rmcup"}) {
            char* s = tigetstr(capability);
            if (s != nullptr && s != reinterpret_cast<char*>(-1))
                s[0] = '\0';
        }
        doupdate();
        if (!leave_alternate.empty()) {
            std::fputs(leave_alternate.c_str(), tty_);
            std::fflush(tty_);
            clearok(curscr, TRUE);
        }
    }

    // Ctrl-S and Ctrl-Q are keys for the program, not flow control.
    static void no_flow_control()
    {
        struct termios modes {};
        if (tcgetattr(tty_fd, &modes) == 0) {
            modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
            tcsetattr(tty_fd, TCSANOW, &modes);
            def_prog_mode();
        }
    }

    void choose_colours()
    {
        depth_ = colour_depth::none;
        if (!has_colors() || start_color() == ERR)
            return;
        use_default_colors();
        if (tigetflag("RGB") > 0 || COLORS >= 0x1000000)
            depth_ = colour_depth::direct;
        else if (COLORS >= 16)
            depth_ = colour_depth::ansi16;
        else if (COLORS >= 8)
            depth_ = colour_depth::ansi8;
    }

    void install_signal_handlers()
    {
        std::string restore = terminfo_string("sgr0") + terminfo_string("cnorm") + terminfo_string("rmkx");
        if (mouse_on_) {
            // Mouse reports off, as curses turns them off.
            const char* xm = tigetstr("XM");
            restore += xm != nullptr && xm != reinterpret_cast<const char*>(-1) ? expand(tiparm(xm, 0)) : "\033[?1000l";
        }
        crash_restore_length = std::min(restore.size(), sizeof crash_restore);
        std::memcpy(crash_restore, restore.data(), crash_restore_length);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            install_handler(sig, on_end_signal);
        install_handler(SIGTSTP, on_suspend_signal);
        for (size_t i = 0; i < std::size(crash_signals); ++i)
            install_handler(crash_signals[i], on_crash_signal, &previous_crash_action[i]);
    }

    // --- Signals and ways out ------------------------------------------------

    void check_signals()
    {
        if (pending_suspend != 0)
            suspend();
        const int sig = pending_end_signal;
        if (sig == 0)
            return;
        pending_end_signal = 0;
        if (sig == SIGINT)
            dos_break_exit(); // DOS's Ctrl-C action: the program ends at once
        leave(false);
        signal(sig, SIG_DFL);
        raise(sig);
        _exit(128 + sig);
    }

    // Ctrl-Z: the terminal goes back to the shell's modes while stopped; on
    // resuming the whole screen is drawn again.
    void suspend()
    {
        pending_suspend = 0;
        endwin();
        std::fflush(tty_);
        signal(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        install_handler(SIGTSTP, on_suspend_signal);
        follow_terminal_size();
        redraw_all();
    }

    // Puts the terminal back as the shell had it. at_cursor: the shell goes
    // on from the line below the emulated cursor (the closing screen's row
    // 23); otherwise from the terminal's bottom row.
    void leave(bool at_cursor)
    {
        if (!active_)
            return;
        active_ = false;
        if (!image_shown_.empty())
            std::fputs(erase_image_.c_str(), tty_);
        endwin();
        if (at_cursor && cursor_shown_) {
            // As DOS's command interpreter starts a new line before its
            // prompt, the shell goes on below the line of the cursor, so no
            // row of the letters is written over.
            const std::string move = expand(tiparm(tigetstr("cup"), cursor_row_, cursor_column_));
            std::fputs(move.c_str(), tty_);
            std::fputs("\r\n", tty_);
        }
        std::fflush(tty_);
        if (shell_modes_saved)
            tcsetattr(tty_fd, TCSADRAIN, &shell_modes);
    }

    // --- Input ---------------------------------------------------------------

    // Waits up to timeout_ms for input and takes all that has come; false
    // when nothing came.
    bool read_input(int timeout_ms)
    {
        bool any = false;
        wtimeout(stdscr, timeout_ms);
        for (;;) {
            wint_t c = 0;
            const int got = wget_wch(stdscr, &c);
            if (got == ERR)
                break;
            any = true;
            if (got == KEY_CODE_YES) {
                if (c == KEY_RESIZE) {
                    follow_terminal_size();
                    redraw_all();
                } else if (c == KEY_MOUSE) {
                    take_mouse();
                } else if (const uint16_t word = bios_word_of_key_code(static_cast<int>(c))) {
                    keyboard_bios_push(word);
                }
            } else if (c == 27) {
                keyboard_bios_push(escape_or_alt());
            } else if (const uint16_t word = bios_word_of_character(static_cast<char32_t>(c))) {
                keyboard_bios_push(word);
            }
            wtimeout(stdscr, 0);
        }
        // A terminal that has gone (hung up, its other side closed) ends the
        // program as its hang-up signal does, also when that signal never
        // comes (held back by the parent): every read would find the end of
        // the input at once.
        if (!any && terminal_gone() && pending_end_signal == 0)
            pending_end_signal = SIGHUP;
        return any;
    }

    // Notches of the mouse wheel, as the program takes them (presenter.h).
    void take_mouse()
    {
        MEVENT event{};
        while (getmouse(&event) == OK) {
            // A wheel spun fast fills the keyboard buffer without a beep.
            if ((event.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) != 0)
                wheel_notch((event.bstate & BUTTON5_PRESSED) != 0, [](uint16_t key) {
                    if (keyboard_bios_has_room())
                        keyboard_bios_push(key);
                });
        }
    }

    static bool terminal_gone()
    {
        pollfd fd{tty_fd, POLLIN, 0};
        return poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    // Esc alone, or Alt with a letter (the terminal sends Esc before it).
    uint16_t escape_or_alt()
    {
        wtimeout(stdscr, 0);
        wint_t next = 0;
        const int got = wget_wch(stdscr, &next);
        if (got == OK && next < 0x80 && std::isalpha(static_cast<int>(next)))
            return key_of_alt_letter(static_cast<char>(next));
        if (got == OK)
            unget_wch(static_cast<wchar_t>(next));
        else if (got == KEY_CODE_YES)
            ungetch(static_cast<int>(next));
        return bios_key::esc;
    }

    // --- Output --------------------------------------------------------------

    void follow_terminal_size()
    {
        struct winsize size {};
        if (ioctl(tty_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
            return;
        set_terminal_cell_pixels(static_cast<uint16_t>(size.ws_xpixel / size.ws_col),
                                 static_cast<uint16_t>(size.ws_ypixel / size.ws_row));
        if (size.ws_row != LINES || size.ws_col != COLS)
            resize_term(size.ws_row, size.ws_col);
    }

    void redraw_all()
    {
        shown_.clear();
        clearok(curscr, TRUE);
        draw();
    }

    // What the terminal should show now, cell by cell.
    void compose(std::vector<terminal_cell>& frame)
    {
        const int rows = LINES, columns = COLS;
        terminal_cell blank;
        blank.plain = true;
        frame.assign(size_t(rows) * size_t(columns), blank);
        cursor_shown_ = false;
        image_.clear();
        const screen_snapshot s = take_snapshot();
        const bool too_small = columns < s.columns || rows < s.rows;
        // Graphics modes, and text screens larger than the terminal, as a
        // picture when a painter is set.
        if (s.graphics || (too_small && !finishing_)) {
            if (show_picture(frame, s))
                return;
        }
        if (s.graphics) {
            notice(frame, {"The program shows a", "graphics screen,", "which this terminal", "cannot show.",
                           "F2 changes the size", "of the print."});
            return;
        }
        if (too_small && !finishing_) {
            const std::string need = "at least " + std::to_string(s.columns) + "x" + std::to_string(s.rows);
            const std::string now = "(now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
            notice(frame, {"Make the terminal", need, now});
            return;
        }
        const bool mono = adapter_is_mono(s.adapter);
        // A terminal at least twice the screen's size both ways shows it
        // enlarged by the largest whole factor that fits.
        const int factor = s.columns > 0 && s.rows > 0 ? std::max(1, std::min(columns / s.columns, rows / s.rows)) : 1;
        // Centred; when the program ends in a terminal too small for it, what
        // fits from the top left stays.
        const int top = std::max(0, (rows - s.rows * factor) / 2);
        const int left = std::max(0, (columns - s.columns * factor) / 2);
        for (int r = 0; r < std::min<int>(s.rows, rows); ++r) {
            for (int c = 0; c < std::min<int>(s.columns, columns); ++c) {
                const uint16_t cell = s.cells[size_t(r) * s.columns + size_t(c)];
                const cell_colours look = scheme_colours(static_cast<uint8_t>(cell >> 8), mono, colours_);
                terminal_cell out;
                out.plain = false;
                out.character = s.enabled ? cp437_to_unicode[cell & 0xFF] : U' ';
                out.foreground = rgbi_colour(s.enabled ? look.foreground : 0);
                out.background = rgbi_colour(s.enabled ? look.background : 0);
                out.underline = s.enabled && look.underline;
                if (s.enabled && look.invisible)
                    out.character = U' ';
                for (int i = 0; i < factor; ++i) {
                    for (int j = 0; j < factor; ++j)
                        frame[size_t(top + r * factor + i) * size_t(columns) + size_t(left + c * factor + j)] =
                            enlarged_cell(out, factor, i, j);
                }
            }
        }
        if (s.enabled && s.cursor_row < std::min<int>(s.rows, rows) && s.cursor_column < std::min<int>(s.columns, columns)) {
            cursor_shown_ = true;
            cursor_row_ = top + s.cursor_row * factor + factor - 1;
            cursor_column_ = left + s.cursor_column * factor;
        }
    }

    // The display as a picture of symbol cells, centred; false while no
    // painter is set or it cannot paint.
    bool show_picture(std::vector<terminal_cell>& frame, const screen_snapshot& s)
    {
        const int rows = LINES, columns = COLS;
        terminal_picture_cells picture;
        if (!s.enabled || terminal_picture == nullptr ||
            !terminal_picture(static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), picture) ||
            picture.columns > columns || picture.rows > rows ||
            picture.cells.size() != size_t{picture.columns} * picture.rows)
            return false;
        const int top = (rows - picture.rows) / 2, left = (columns - picture.columns) / 2;
        for (int r = 0; r < picture.rows; ++r) {
            for (int c = 0; c < picture.columns; ++c)
                frame[size_t(top + r) * size_t(columns) + size_t(left + c)] =
                    picture.cells[size_t(r) * picture.columns + size_t(c)];
        }
        image_ = picture.image;
        image_row_ = top;
        image_column_ = left;
        if (!picture.erase_image.empty())
            erase_image_ = picture.erase_image;
        return true;
    }

    // A few short lines in the terminal's own colours, in the middle.
    static void notice(std::vector<terminal_cell>& frame, std::initializer_list<std::string> lines)
    {
        const int rows = LINES, columns = COLS;
        int r = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
        for (const std::string& line : lines) {
            if (r >= rows)
                break;
            const int left = std::max(0, (columns - static_cast<int>(line.size())) / 2);
            for (size_t i = 0; i < line.size() && left + static_cast<int>(i) < columns; ++i)
                frame[size_t(r) * size_t(columns) + size_t(left) + i].character = static_cast<char32_t>(line[i]);
            ++r;
        }
    }

    // Writes the cells that differ from what the terminal shows.
    void draw()
    {
        if (!active_)
            return;
        compose(frame_);
        const int columns = COLS;
        // A picture in graphics taken away or moved: the terminal is cleared,
        // as the cells under it may not change.
        const bool image_changed =
            image_ != image_shown_ || image_row_ != image_shown_row_ || image_column_ != image_shown_column_;
        if (image_changed && !image_shown_.empty()) {
            std::fputs(erase_image_.c_str(), tty_);
            if (image_.empty() || image_row_ != image_shown_row_ || image_column_ != image_shown_column_) {
                shown_.clear();
                clearok(curscr, TRUE);
            }
        }
        const bool all = shown_.size() != frame_.size();
        if (all)
            werase(stdscr);
        for (size_t i = 0; i < frame_.size(); ++i) {
            if (!all && shown_[i] == frame_[i])
                continue;
            put_cell(static_cast<int>(i / size_t(columns)), static_cast<int>(i % size_t(columns)), frame_[i]);
        }
        shown_ = frame_;
        if (cursor_shown_) {
            curs_set(1);
            wmove(stdscr, cursor_row_, cursor_column_);
        } else {
            curs_set(0);
        }
        wnoutrefresh(stdscr);
        doupdate();
        // The picture in graphics over its blank cells, after them; again
        // when the terminal was drawn afresh.
        if (!image_.empty() && (image_changed || all)) {
            int row = 0, column = 0;
            getyx(curscr, row, column);
            std::fputs(expand(tiparm(tigetstr("cup"), image_row_, image_column_)).c_str(), tty_);
            std::fwrite(image_.data(), 1, image_.size(), tty_);
            std::fputs(expand(tiparm(tigetstr("cup"), row, column)).c_str(), tty_);
            std::fflush(tty_);
        }
        image_shown_ = image_;
        image_shown_row_ = image_row_;
        image_shown_column_ = image_column_;
    }

    void put_cell(int row, int column, const terminal_cell& cell)
    {
        attr_t attributes = cell.underline ? A_UNDERLINE : A_NORMAL;
        int pair = 0;
        if (!cell.plain)
            pair = colour_pair(cell.foreground, cell.background, attributes);
        wchar_t text[2] = {static_cast<wchar_t>(cell.character), L'\0'};
        cchar_t c;
        setcchar(&c, text, attributes, 0, &pair);
        mvwadd_wch(stdscr, row, column, &c);
    }

    // The colour pair of the terminal for two colours, and the attributes
    // that stand in where the terminal has fewer colours.
    int colour_pair(uint32_t foreground, uint32_t background, attr_t& attributes)
    {
        int fg = 0, bg = 0;
        switch (depth_) {
        case colour_depth::direct:
            fg = static_cast<int>(foreground);
            bg = static_cast<int>(background);
            break;
        case colour_depth::ansi16: {
            const uint8_t f = nearest_rgbi_colour(foreground), b = nearest_rgbi_colour(background);
            fg = ansi_of_pc[f & 7] + (f & 8);
            bg = ansi_of_pc[b & 7] + (b & 8);
            break;
        }
        case colour_depth::ansi8: {
            const uint8_t f = nearest_rgbi_colour(foreground), b = nearest_rgbi_colour(background);
            if ((b & 8) != 0 && (b & 7) != (f & 7)) {
                // A bright ground (white under the inverse scheme): eight
                // colours have none, but terminals that show bold letters
                // bright (xterm, which says TERM=xterm) show the ground's
                // colour as bold letters reversed. The letters take the
                // dark form of their colour; where bold is not bright the
                // ground stays light grey, still far lighter than them.
                fg = ansi_of_pc[b & 7];
                bg = ansi_of_pc[f & 7];
                attributes |= A_REVERSE | A_BOLD;
                break;
            }
            fg = ansi_of_pc[f & 7];
            bg = ansi_of_pc[b & 7];
            if ((f & 8) != 0)
                attributes |= A_BOLD;
            break;
        }
        case colour_depth::none: {
            // Light ground: reverse video; bright letters: bold.
            const uint8_t f = nearest_rgbi_colour(foreground), b = nearest_rgbi_colour(background);
            if (b == 7 || b >= 9)
                attributes |= A_REVERSE;
            else if (f >= 9 && f != b)
                attributes |= A_BOLD;
            return 0;
        }
        }
        const auto key = std::make_pair(fg, bg);
        if (const auto it = pairs_.find(key); it != pairs_.end())
            return it->second;
        const int pair = alloc_pair(fg, bg);
        if (pair < 0)
            return 0;
        pairs_[key] = pair;
        return pair;
    }

    colour_scheme colours_;                   // the reader's colours (BIGPRINT_COLOURS)
    FILE* tty_ = nullptr;                     // the terminal, read and written
    SCREEN* screen_ = nullptr;                // ncurses' screen on it
    bool active_ = false;                     // the terminal is in the program's modes
    bool finishing_ = false;                  // the last screen before the end is drawn
    bool mouse_on_ = false;                   // the terminal reports the mouse wheel
    colour_depth depth_ = colour_depth::none; // colours the terminal shows
    std::map<std::pair<int, int>, int> pairs_; // colour pairs made so far
    std::vector<terminal_cell> frame_;        // what the terminal should show
    std::vector<terminal_cell> shown_;        // what it shows (empty: unknown)
    bool cursor_shown_ = false;               // the emulated cursor is on the screen
    int cursor_row_ = 0;                      // its terminal row
    int cursor_column_ = 0;                   // its terminal column
    std::string image_;                       // sixel or kitty picture the terminal should show (empty: none)
    int image_row_ = 0;                       // at this terminal row
    int image_column_ = 0;                    // and column
    std::string image_shown_;                 // the picture it shows
    int image_shown_row_ = 0;                 // at this row
    int image_shown_column_ = 0;              // and column
    std::string erase_image_;                 // what takes such pictures away (kitty)
    steady::time_point last_bell_{};          // when the bell last rang
    steady::time_point last_update_{};        // when the terminal was last brought up to date
};

} // namespace

bool terminal_available()
{
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

std::unique_ptr<presenter> make_terminal_presenter(const host_settings& settings, std::string& error)
{
    auto p = std::make_unique<terminal_presenter>(settings.colours);
    if (!p->start(error))
        return nullptr;
    return p;
}
