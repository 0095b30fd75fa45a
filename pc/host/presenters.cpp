/*
 * Holds the one active presenter, which current_presenter dereferences unchecked, and makes it
 * from the display setting.
 */
#include "presenter.h"

namespace {
std::unique_ptr<presenter> active;
} // namespace

presenter& current_presenter() { return *active; }

void set_presenter(std::unique_ptr<presenter> p) { active = std::move(p); }

std::unique_ptr<presenter> make_presenter(const machine_settings& settings, std::string& error)
{
    switch (settings.display) {
    case display_setting::headless:
        return make_headless_presenter(error);
    case display_setting::terminal:
    case display_setting::window:
        break;
    }
    // Terminal and window fall through to here: this build offers only headless.
    error = "BIGPRINT_DISPLAY: this build has only the headless display; accepted value is headless";
    return nullptr;
}
