// The window display: the emulated monitor in a desktop window (SDL2),
// scaled to fill the window in the monitor's 4:3 shape, with the keyboard
// and the speaker.
#ifndef PC_HOST_WINDOW_H
#define PC_HOST_WINDOW_H

#include <memory>
#include <string>

#include "presenter.h"
#include "settings.h"

// Where a picture of the given size goes in an area of the given size: the
// largest 4:3 rectangle that fits, centred.
struct screen_area {
    int x = 0, y = 0;          // top-left corner in the window
    int width = 0, height = 0; // size in window pixels
};
screen_area monitor_area(int area_width, int area_height);

// Scaled as BIGPRINT_SCALING says, in the reader's colours.
std::unique_ptr<presenter> make_window_presenter(const host_settings& settings, std::string& error);

#endif
