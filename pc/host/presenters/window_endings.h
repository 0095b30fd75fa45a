// How the window display ends when something outside ends it: a signal, the
// desktop's display going away, or the window destroyed by the window
// system. Each ends the program as the terminal display would (a signal's
// end by that signal; the display or window gone as a hang-up), with one
// plain line at most, and without taking SDL down: that teardown talks to
// a display that may be gone, and waits on it for ever.
#ifndef PC_HOST_PRESENTERS_WINDOW_ENDINGS_H
#define PC_HOST_PRESENTERS_WINDOW_ENDINGS_H

// Before SDL starts: the program's own handlers for SIGINT, SIGTERM,
// SIGHUP and SIGQUIT, in place of SDL's (which turn them all into a quit).
void window_endings_before_sdl();
// Once SDL runs on the X11 driver: X's errors and the connection's loss end
// the program as a hang-up.
void window_endings_on_x11();
// The signal that has arrived and is not yet acted on, or 0.
int window_pending_signal();
// Ends the program as sig does (never returns for SIGTERM, SIGHUP, SIGQUIT).
[[noreturn]] void window_end_by_signal(int sig);

#endif
