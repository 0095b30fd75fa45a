// The terminal display, through ncursesw: each text cell of the emulated
// screen is one terminal cell, centred in the terminal; only cells that
// changed are written, at most at frame rate and always before the program
// waits. The terminal stays in its normal screen, so the closing screen is
// left in place when the program ends. Its keys are read in
// terminal_keys.cpp, its signals noted in terminal_signals.cpp, and the
// picture it shows composed in terminal_frame.cpp.

#define NCURSES_NOMACROS
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include "presenters/terminal.h"

#include "bios/keyboard_bios.h"

#include "presenters/colour_scheme.h"
#include "presenters/terminal_frame.h"
#include "presenters/terminal_keys.h"
#include "presenters/terminal_picture.h"
#include "presenters/terminal_signals.h"
#include "video/rgbi.h"
#include "video/display_state.h"
#include "dos/dos_console.h"

extern "C" int tputs(const char* str, int affcnt, int (*putc)(int));
extern "C" int tgetent(char* buffer, const char* name);
struct term;
extern "C" int setupterm(const char* name, int fd, int* status);
extern "C" struct term* set_curterm(struct term* terminal);
extern "C" int del_curterm(struct term* terminal);

namespace {

using steady = std::chrono::steady_clock;

constexpr auto FRAME = std::chrono::microseconds(1000000 / 60); // at most 60 updates a second
constexpr int INPUT_SLICE_MS = 100;   // longest wait for input before the signal flags are looked at
constexpr auto BELL_GAP = std::chrono::milliseconds(50); // shortest time between two bells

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
        tty_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty_fd_ < 0) {
            error = "BIGPRINT_DISPLAY=terminal: this process has no terminal (/dev/tty: " +
                    std::string(std::strerror(errno)) + "); use BIGPRINT_DISPLAY=headless";
            return false;
        }
        tty_ = fdopen(tty_fd_, "r+");
        if (tty_ == nullptr) {
            error = "BIGPRINT_DISPLAY=terminal: cannot use /dev/tty";
            return false;
        }
        terminal_signals_save_modes(tty_fd_);
        const char* term = std::getenv("TERM");
        // A type without a description is named before curses starts on
        // it: a newterm that fails keeps what it had set up.
        if (!terminal_type_described(term)) {
            error = "BIGPRINT_DISPLAY=terminal: " + terminal_type_fault(term) + "; use BIGPRINT_DISPLAY=headless";
            return false;
        }
        screen_ = newterm(nullptr, tty_, tty_);
        if (screen_ == nullptr) {
            error = "BIGPRINT_DISPLAY=terminal: " + terminal_type_fault(term) + "; use BIGPRINT_DISPLAY=headless";
            return false;
        }
        set_term(screen_);
        active_ = true;
        keep_normal_screen();
        terminal_keys_start(keys_, tty_fd_);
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

    // A turn while the program works: the display as it stands, the keys
    // typed meanwhile, and a signal or the terminal's hang-up acted on.
    void busy(bool show) override
    {
        if (show)
            present();
        read_input(0);
        check_signals();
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

    // The terminal type is set and has a terminfo description.
    bool terminal_type_described(const char* term) const
    {
        int status = 0;
        if (term == nullptr || term[0] == '\0' || setupterm(term, tty_fd_, &status) != 0)
            return false;
        del_curterm(set_curterm(nullptr));
        return true;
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
        if (keys_.mouse_on) {
            // Mouse reports off, as curses turns them off.
            const char* xm = tigetstr("XM");
            restore += xm != nullptr && xm != reinterpret_cast<const char*>(-1) ? expand(tiparm(xm, 0)) : "\033[?1000l";
        }
        terminal_signals_install(restore);
    }

    // --- Signals and ways out ------------------------------------------------

    void check_signals()
    {
        if (terminal_signals_take_suspend())
            suspend();
        const int sig = terminal_signals_take_end();
        if (sig == 0)
            return;
        if (sig == SIGINT)
            dos_break_exit(); // DOS's Ctrl-C action: the program ends at once
        leave(false);
        terminal_signals_end_by(sig);
    }

    // Ctrl-Z: the terminal goes back to the shell's modes while stopped; on
    // resuming the whole screen is drawn again.
    void suspend()
    {
        endwin();
        std::fflush(tty_);
        terminal_signals_stop();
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
            std::fputs(frame_.erase_image.c_str(), tty_);
        endwin();
        if (at_cursor && frame_.cursor_shown) {
            // As DOS's command interpreter starts a new line before its
            // prompt, the shell goes on below the line of the cursor, so no
            // row of the letters is written over.
            const std::string move = expand(tiparm(tigetstr("cup"), frame_.cursor_row, frame_.cursor_column));
            std::fputs(move.c_str(), tty_);
            std::fputs("\r\n", tty_);
        }
        std::fflush(tty_);
        terminal_signals_restore_modes();
    }

    // --- Input ---------------------------------------------------------------

    // Waits up to timeout_ms for input and takes all that has come; false
    // when nothing came.
    bool read_input(int timeout_ms)
    {
        const terminal_input got = terminal_keys_read(keys_, timeout_ms, [this] {
            follow_terminal_size();
            redraw_all();
        });
        // A terminal that has gone (hung up, its other side closed) ends the
        // program as its hang-up signal does.
        if (got == terminal_input::gone)
            terminal_signals_hang_up();
        return got == terminal_input::some;
    }

    // --- Output --------------------------------------------------------------

    void follow_terminal_size()
    {
        struct winsize size {};
        if (ioctl(tty_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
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

    // Writes the cells that differ from what the terminal shows.
    void draw()
    {
        if (!active_)
            return;
        compose_terminal_frame(take_snapshot(), LINES, COLS, colours_, finishing_, frame_);
        const int columns = COLS;
        // A picture in graphics taken away or moved: the terminal is cleared,
        // as the cells under it may not change.
        const bool image_changed = frame_.image != image_shown_ || frame_.image_row != image_shown_row_ ||
                                   frame_.image_column != image_shown_column_;
        if (image_changed && !image_shown_.empty()) {
            std::fputs(frame_.erase_image.c_str(), tty_);
            if (frame_.image.empty() || frame_.image_row != image_shown_row_ ||
                frame_.image_column != image_shown_column_) {
                shown_.clear();
                clearok(curscr, TRUE);
            }
        }
        const bool all = shown_.size() != frame_.cells.size();
        if (all)
            werase(stdscr);
        for (size_t i = 0; i < frame_.cells.size(); ++i) {
            if (!all && shown_[i] == frame_.cells[i])
                continue;
            put_cell(static_cast<int>(i / size_t(columns)), static_cast<int>(i % size_t(columns)), frame_.cells[i]);
        }
        shown_ = frame_.cells;
        if (frame_.cursor_shown) {
            curs_set(1);
            wmove(stdscr, frame_.cursor_row, frame_.cursor_column);
        } else {
            curs_set(0);
        }
        wnoutrefresh(stdscr);
        doupdate();
        // The picture in graphics over its blank cells, after them; again
        // when the terminal was drawn afresh.
        if (!frame_.image.empty() && (image_changed || all)) {
            int row = 0, column = 0;
            getyx(curscr, row, column);
            std::fputs(expand(tiparm(tigetstr("cup"), frame_.image_row, frame_.image_column)).c_str(), tty_);
            std::fwrite(frame_.image.data(), 1, frame_.image.size(), tty_);
            std::fputs(expand(tiparm(tigetstr("cup"), row, column)).c_str(), tty_);
            std::fflush(tty_);
        }
        image_shown_ = frame_.image;
        image_shown_row_ = frame_.image_row;
        image_shown_column_ = frame_.image_column;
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
    int tty_fd_ = -1;                         // the controlling terminal
    FILE* tty_ = nullptr;                     // the terminal, read and written
    SCREEN* screen_ = nullptr;                // ncurses' screen on it
    bool active_ = false;                     // the terminal is in the program's modes
    bool finishing_ = false;                  // the last screen before the end is drawn
    terminal_keys keys_;                      // its input
    colour_depth depth_ = colour_depth::none; // colours the terminal shows
    std::map<std::pair<int, int>, int> pairs_; // colour pairs made so far
    terminal_frame frame_;                    // what the terminal should show
    std::vector<terminal_cell> shown_;        // what it shows (empty: unknown)
    std::string image_shown_;                 // the picture in graphics it shows
    int image_shown_row_ = 0;                 // at this row
    int image_shown_column_ = 0;              // and column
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
