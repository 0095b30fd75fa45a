#include "presenters/presenters.h"

#include "presenters/terminal.h"
#include "presenters/terminal_picture.h"
#include "presenters/window.h"

std::unique_ptr<presenter> make_presenter(const host_settings& settings, std::string& error)
{
    // Without a choice: the terminal the program was started from, if any.
    display_setting display = settings.display;
    if (display == display_setting::automatic)
        display = terminal_available() ? display_setting::terminal : display_setting::headless;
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
