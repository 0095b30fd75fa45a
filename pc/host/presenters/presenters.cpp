#include "presenters/presenters.h"

#include "presenters/terminal.h"
#include "presenters/terminal_picture.h"
#include "presenters/window.h"

std::unique_ptr<presenter> make_presenter(const machine_settings& settings, std::string& error)
{
    // Without a choice: the terminal the program was started from, if any.
    display_setting display = settings.display;
    if (!settings.display_given)
        display = terminal_available() ? display_setting::terminal : display_setting::headless;
    switch (display) {
    case display_setting::headless:
        return make_headless_presenter(error);
    case display_setting::terminal:
        if (!install_terminal_picture(error))
            return nullptr;
        return make_terminal_presenter(error);
    case display_setting::window:
        return make_window_presenter(error);
    }
    error = "BIGPRINT_DISPLAY: unknown display";
    return nullptr;
}
