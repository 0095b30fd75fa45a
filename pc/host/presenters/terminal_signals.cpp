/*
 * Signal handlers here only set flags, which the caller later takes and clears. A crash handler
 * does more: it puts back the saved terminal modes and writes the prepared restore bytes to the
 * terminal. It then reinstates the earlier action and raises the signal again. Call
 * terminal_signals_save_modes before terminal_signals_install so that a crash handler has the
 * descriptor and the modes.
 */
#include "presenters/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The index of a signal here is also its slot in previous_crash_action.
const int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handlers note, and what they need to put the terminal back.
struct terminal_signal_state {
    volatile sig_atomic_t pending_end = 0;     // SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived
    volatile sig_atomic_t pending_suspend = 0; // SIGTSTP arrived
    int tty_fd = -1;                           // the controlling terminal
    struct termios shell_modes {};             // the terminal's modes before the program started
    bool shell_modes_saved = false;            // shell_modes holds them
    // Filled at install time, so the crash handler writes a ready buffer and does not allocate.
    char crash_restore[512] = {};              // terminfo strings resetting colours, cursor and keypad
    size_t crash_restore_length = 0;           // bytes used in crash_restore
    struct sigaction previous_crash_action[std::size(crash_signals)] = {};
};

terminal_signal_state signals;

void on_end_signal(int sig) { signals.pending_end = sig; }
void on_suspend_signal(int) { signals.pending_suspend = 1; }

// Only async-signal-safe calls.
void on_crash_signal(int sig)
{
    if (signals.shell_modes_saved)
        tcsetattr(signals.tty_fd, TCSANOW, &signals.shell_modes);
    if (signals.crash_restore_length > 0) {
        const ssize_t written = write(signals.tty_fd, signals.crash_restore, signals.crash_restore_length);
        (void)written;
    }
    for (size_t i = 0; i < std::size(crash_signals); ++i) {
        if (crash_signals[i] == sig)
            sigaction(sig, &signals.previous_crash_action[i], nullptr);
    }
    // With the earlier action back in place, raising again lets the crash take its usual course,
    // such as a core dump on SIGSEGV.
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

} // namespace

void terminal_signals_save_modes(int tty_fd)
{
    signals.tty_fd = tty_fd;
    signals.shell_modes_saved = tcgetattr(tty_fd, &signals.shell_modes) == 0;
}

void terminal_signals_restore_modes()
{
    if (signals.shell_modes_saved)
        tcsetattr(signals.tty_fd, TCSADRAIN, &signals.shell_modes);
}

void terminal_signals_install(const std::string& restore)
{
    // A restore string longer than the buffer is cut to its first 512 bytes.
    signals.crash_restore_length = std::min(restore.size(), sizeof signals.crash_restore);
    std::memcpy(signals.crash_restore, restore.data(), signals.crash_restore_length);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        install_handler(sig, on_end_signal);
    install_handler(SIGTSTP, on_suspend_signal);
    for (size_t i = 0; i < std::size(crash_signals); ++i)
        install_handler(crash_signals[i], on_crash_signal, &signals.previous_crash_action[i]);
}

int terminal_signals_take_end()
{
    const int sig = signals.pending_end;
    if (sig != 0)
        signals.pending_end = 0;
    return sig;
}

bool terminal_signals_take_suspend()
{
    if (signals.pending_suspend == 0)
        return false;
    signals.pending_suspend = 0;
    return true;
}

void terminal_signals_hang_up()
{
    // A signal that already arrived is kept; SIGHUP is noted only when none is pending.
    if (signals.pending_end == 0)
        signals.pending_end = SIGHUP;
}

void terminal_signals_stop()
{
    // The default action must be in place for raise to stop the process; the handler returns only
    // after the process is continued.
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    install_handler(SIGTSTP, on_suspend_signal);
}

void terminal_signals_end_by(int sig)
{
    signal(sig, SIG_DFL);
    raise(sig);
    // Reached only if raise returns; the status is the shell's usual one for death by a signal,
    // e.g. 143 for SIGTERM (15).
    _exit(128 + sig);
}
