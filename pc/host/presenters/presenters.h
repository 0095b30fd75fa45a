// The presenters the machine can be shown through.
#ifndef PC_HOST_PRESENTERS_PRESENTERS_H
#define PC_HOST_PRESENTERS_PRESENTERS_H

#include <memory>
#include <string>

#include "presenter.h"
#include "settings.h"

// The display when BIGPRINT_DISPLAY does not say: the terminal the program
// was started from; a window when started from the desktop without one;
// else headless.
display_setting automatic_display(bool has_terminal, bool std_streams_on_terminal, bool has_desktop);

// The presenter chosen by BIGPRINT_DISPLAY; on failure a one-line message.
std::unique_ptr<presenter> make_presenter(const host_settings& settings, std::string& error);
std::unique_ptr<presenter> make_headless_presenter(const host_settings& settings, std::string& error);

#endif
