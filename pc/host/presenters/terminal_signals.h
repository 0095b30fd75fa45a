// Signals while the terminal is in the program's modes: the handlers only
// note what arrived, and on a crash put the terminal back as the shell had
// it; the terminal presenter acts on what they noted between its reads.
#ifndef PC_HOST_TERMINAL_SIGNALS_H
#define PC_HOST_TERMINAL_SIGNALS_H

#include <string>

// Saves the modes of the terminal tty_fd as the shell left them.
void terminal_signals_save_modes(int tty_fd);

// Puts back the modes saved (after the terminal's own strings are sent).
void terminal_signals_restore_modes();

// Installs the handlers: SIGINT, SIGTERM, SIGHUP and SIGQUIT end the
// program, SIGTSTP stops it, and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) writes restore to the terminal and puts back its modes before it
// takes its course.
void terminal_signals_install(const std::string& restore);

// The signal that asks the program to end (SIGINT, SIGTERM, SIGHUP or
// SIGQUIT), taken: 0 while none has arrived.
int terminal_signals_take_end();

// Whether SIGTSTP has arrived since last asked.
bool terminal_signals_take_suspend();

// The terminal has gone: the program ends as by its hang-up signal, also
// when that signal never comes (held back by the parent).
void terminal_signals_hang_up();

// Stops the process as SIGTSTP does; returns when it is continued.
void terminal_signals_stop();

// Ends the process by sig, as it would without a handler.
[[noreturn]] void terminal_signals_end_by(int sig);

#endif
