/*
 * Brings the emulated PC and the display library to a known start inside the test process.
 * power_on resets the machine and screen_state behind a headless presenter; start_display then
 * sets the fields init_screen and apply_zoom read before it calls them.
 */
#include "machine_fixture.h"

#include <stdexcept>

#include "presenters/presenters.h"

void power_on(adapter_setting adapter, uint16_t columns, uint16_t rows)
{
    host_settings settings = default_settings();
    settings.adapter = adapter;
    settings.columns = columns;
    settings.rows = rows;
    std::string error;
    auto display = make_headless_presenter(settings, error);
    // A presenter that cannot be made ends the calling test with its message as an exception.
    if (!display)
        throw std::runtime_error(error);
    set_presenter(std::move(display));
    machine_reset(settings);
    screen_state = screen_state_record{};
}

void start_display(adapter_setting adapter, uint16_t columns, uint16_t rows)
{
    power_on(adapter, columns, rows);
    screen_state.text_kind = normal;
    screen_state.font12_enabled = 1;
    screen_state.font16_enabled = 1;
    init_screen();
    apply_zoom();
}
