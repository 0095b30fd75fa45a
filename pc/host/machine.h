// The emulated machine: its settings (from the environment) and the reset
// that puts every device into its power-on state.
#ifndef PC_HOST_MACHINE_H
#define PC_HOST_MACHINE_H

#include <cstdint>
#include <string>

enum class adapter_setting { mda, hercules, cga, ega, ega_mono, ega_enhanced };
enum class display_setting { terminal, window, headless };

struct machine_settings {
    adapter_setting adapter = adapter_setting::ega; // BIGPRINT_ADAPTER
    uint16_t columns = 80;                          // BIGPRINT_SCREEN: text columns at start
    uint16_t rows = 25;                             // BIGPRINT_SCREEN: text rows at start
    display_setting display = display_setting::headless; // BIGPRINT_DISPLAY
    bool display_given = false;                     // BIGPRINT_DISPLAY was set (else the terminal when there is one)
};

extern machine_settings machine;

// Reads BIGPRINT_ADAPTER, BIGPRINT_SCREEN and BIGPRINT_DISPLAY. On a bad
// value returns false with a one-line message naming the variable and the
// values it accepts.
bool read_machine_settings(machine_settings& settings, std::string& error);

const char* adapter_name(adapter_setting adapter);
bool adapter_is_mono(adapter_setting adapter); // drives a monochrome display
bool adapter_is_ega(adapter_setting adapter);

// Power-on state of every device, from the settings.
void machine_reset(const machine_settings& settings);

#endif
