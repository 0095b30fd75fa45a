#include "presenters/window_endings.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

volatile sig_atomic_t pending_signal = 0;

void on_end_signal(int sig) { pending_signal = sig; }

// Xlib's error report, as its headers lay it out; only the code is read.
struct x_error_report {
    int type;
    void* display;
    unsigned long resource;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using x_error_handler = int (*)(void*, x_error_report*);
using x_io_error_handler = int (*)(void*);

[[noreturn]] void end_as_hang_up(const char* line)
{
    signal(SIGPIPE, SIG_IGN); // standard error may be a pipe nobody reads any more
    const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    (void)written;
    window_end_by_signal(SIGHUP);
}

int on_x_error(void*, x_error_report*)
{
    end_as_hang_up("window display: the window has gone (closed by the window system)\n");
}

int on_x_connection_lost(void*) { end_as_hang_up("window display: the desktop's display has gone\n"); }

} // namespace

void window_endings_before_sdl()
{
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a wait for events ends at once
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(sig, &action, nullptr);
}

void window_endings_on_x11()
{
    // The library SDL has loaded; nothing is loaded here.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    using set_error = x_error_handler (*)(x_error_handler);
    using set_io_error = x_io_error_handler (*)(x_io_error_handler);
    if (auto set = reinterpret_cast<set_error>(dlsym(x11, "XSetErrorHandler")))
        set(on_x_error);
    if (auto set = reinterpret_cast<set_io_error>(dlsym(x11, "XSetIOErrorHandler")))
        set(on_x_connection_lost);
    dlclose(x11);
}

int window_pending_signal() { return pending_signal; }

void window_end_by_signal(int sig)
{
    signal(sig, SIG_DFL);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    raise(sig);
    _exit(128 + sig);
}
