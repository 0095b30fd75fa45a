// Keys from the terminal through ncursesw: function keys as ncurses decodes
// them from the terminal's sequences, typed characters as they come in the
// locale's encoding, a lone Esc told from Alt with a letter by a short wait.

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

#include <poll.h>
#include <termios.h>

#include <cctype>

#include "presenters/terminal_keys.h"

#include "bios/keyboard_bios.h"
#include "presenter.h"

namespace {

constexpr int ESCAPE_DELAY_MS = 25;   // how long a lone Esc waits for the rest of a key's sequence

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

// Ctrl-S and Ctrl-Q are keys for the program, not flow control.
void no_flow_control(int tty_fd)
{
    struct termios modes {};
    if (tcgetattr(tty_fd, &modes) == 0) {
        modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
        tcsetattr(tty_fd, TCSANOW, &modes);
        def_prog_mode();
    }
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

bool terminal_gone(int tty_fd)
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

} // namespace

void terminal_keys_start(terminal_keys& keys, int tty_fd)
{
    keys.tty_fd = tty_fd;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MS);
    // The mouse wheel only: the terminal then reports presses of the
    // buttons (never their motion), so selecting text takes Shift with
    // the mouse while the program runs. Leaving curses turns it off.
    keys.mouse_on = mousemask(BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr) != 0;
    mouseinterval(0);
    no_flow_control(tty_fd);
}

terminal_input terminal_keys_read(terminal_keys& keys, int timeout_ms, const std::function<void()>& on_resize)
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
                on_resize();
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
    if (any)
        return terminal_input::some;
    // A terminal that has gone: every read would find the end of the input
    // at once.
    return terminal_gone(keys.tty_fd) ? terminal_input::gone : terminal_input::none;
}
