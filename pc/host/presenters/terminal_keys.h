// Keys from the terminal: what ncurses reads from it, decoded into the BIOS
// key words and put in the BIOS keyboard buffer as they arrive.
#ifndef PC_HOST_TERMINAL_KEYS_H
#define PC_HOST_TERMINAL_KEYS_H

#include <functional>

// The terminal's input as the keys take it.
struct terminal_keys {
    int tty_fd = -1;       // the controlling terminal
    bool mouse_on = false; // the terminal reports the mouse wheel
};

// What one read of the input found.
enum class terminal_input {
    none, // nothing came
    some, // keys, a mouse notch or a new size came
    gone, // nothing came, and the terminal has gone (hung up, its other side closed)
};

// Puts the terminal, already set up by ncurses, in the modes the keys need:
// characters as they are typed, unechoed, function keys decoded, the mouse
// wheel reported, Ctrl-S and Ctrl-Q given to the program.
void terminal_keys_start(terminal_keys& keys, int tty_fd);

// Waits up to timeout_ms for input and takes all that has come: keys go to
// the BIOS keyboard buffer, mouse wheel notches as the program takes them,
// and a new terminal size calls on_resize.
terminal_input terminal_keys_read(terminal_keys& keys, int timeout_ms, const std::function<void()>& on_resize);

#endif
