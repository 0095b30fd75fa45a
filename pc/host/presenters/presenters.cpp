#include "presenters/presenters.h"

#include <unistd.h>

#include <cstdlib>

#include "presenters/terminal.h"
#include "presenters/terminal_picture.h"
#include "presenters/window.h"

namespace {

bool set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

} // namespace

display_setting automatic_display(bool has_terminal, bool std_streams_on_terminal, bool has_desktop)
{
    // Started from a terminal: that terminal, even with its input or
    // output redirected. Started from the desktop without one (a file
    // manager's "Open with", a launcher), a window; where the streams
    // are all redirected but a terminal is still there, the window too,
    // as a desktop program that inherited it would draw over whatever it
    // shows.
    if (has_terminal && (std_streams_on_terminal || !has_desktop))
        return display_setting::terminal;
    if (has_desktop)
        return display_setting::window;
    return display_setting::headless;
}

std::unique_ptr<presenter> make_presenter(const host_settings& settings, std::string& error)
{
    display_setting display = settings.display;
    if (display == display_setting::automatic) {
        const bool has_terminal = terminal_available();
        display = automatic_display(has_terminal, isatty(0) || isatty(1) || isatty(2),
                                    set("DISPLAY") || set("WAYLAND_DISPLAY"));
        if (display == display_setting::window) {
            // A desktop that cannot be reached (a DISPLAY left over from
            // another session) falls back to what there is without it.
            std::string window_error;
            if (std::unique_ptr<presenter> window = make_window_presenter(settings, window_error))
                return window;
            display = has_terminal ? display_setting::terminal : display_setting::headless;
        }
    }
    switch (display) {
    case display_setting::headless:
    case display_setting::automatic:
        return make_headless_presenter(settings, error);
    case display_setting::terminal:
        install_terminal_picture(settings);
        return make_terminal_presenter(settings, error);
    case display_setting::window:
        return make_window_presenter(settings, error);
    }
    error = "BIGPRINT_DISPLAY: unknown display";
    return nullptr;
}
