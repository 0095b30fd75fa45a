#include "machine.h"

#include <cstdlib>
#include <cstring>

#include "board/bios_data_area.h"
#include "board/clock.h"
#include "board/cpu.h"
#include "dos/dos_console.h"
#include "dos/dos_find.h"
#include "dos/dos_files.h"
#include "dos/dos_memory.h"
#include "bios/keyboard_bios.h"
#include "video/mono_adapter.h"
#include "video/cga.h"
#include "video/ega.h"
#include "board/speaker.h"
#include "bios/video_bios.h"
#include "video/video_memory.h"

machine_settings machine;

namespace {

struct named_adapter {
    const char* name;
    adapter_setting adapter;
};
const named_adapter adapters[] = {
    {"mda", adapter_setting::mda},           {"hercules", adapter_setting::hercules},
    {"cga", adapter_setting::cga},           {"ega", adapter_setting::ega},
    {"ega_mono", adapter_setting::ega_mono}, {"ega_enhanced", adapter_setting::ega_enhanced},
};

struct named_screen {
    const char* name;
    uint16_t columns;
    uint16_t rows;
};
const named_screen screens[] = {{"80x25", 80, 25}, {"40x25", 40, 25}, {"80x43", 80, 43}, {"80x50", 80, 50}};

struct named_display {
    const char* name;
    display_setting display;
};
const named_display displays[] = {
    {"terminal", display_setting::terminal},
    {"window", display_setting::window},
    {"headless", display_setting::headless},
};

const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

} // namespace

const char* adapter_name(adapter_setting adapter)
{
    for (const auto& a : adapters) {
        if (a.adapter == adapter)
            return a.name;
    }
    return "?";
}

bool adapter_is_mono(adapter_setting adapter)
{
    return adapter == adapter_setting::mda || adapter == adapter_setting::hercules ||
           adapter == adapter_setting::ega_mono;
}

bool adapter_is_ega(adapter_setting adapter)
{
    return adapter == adapter_setting::ega || adapter == adapter_setting::ega_mono ||
           adapter == adapter_setting::ega_enhanced;
}

bool read_machine_settings(machine_settings& settings, std::string& error)
{
    if (const char* value = setting("BIGPRINT_ADAPTER")) {
        bool found = false;
        for (const auto& a : adapters) {
            if (std::strcmp(value, a.name) == 0) {
                settings.adapter = a.adapter;
                found = true;
            }
        }
        if (!found) {
            error = std::string("BIGPRINT_ADAPTER=") + value +
                    ": accepted values are mda, hercules, cga, ega, ega_mono, ega_enhanced";
            return false;
        }
    }
    if (const char* value = setting("BIGPRINT_SCREEN")) {
        bool found = false;
        for (const auto& s : screens) {
            if (std::strcmp(value, s.name) == 0) {
                settings.columns = s.columns;
                settings.rows = s.rows;
                found = true;
            }
        }
        if (!found) {
            error = std::string("BIGPRINT_SCREEN=") + value + ": accepted values are 80x25, 40x25, 80x43, 80x50";
            return false;
        }
    }
    if (settings.rows != 25 && !adapter_is_ega(settings.adapter)) {
        error = std::string("BIGPRINT_SCREEN=") + setting("BIGPRINT_SCREEN") + ": the " +
                adapter_name(settings.adapter) + " accepts 80x25" +
                (settings.adapter == adapter_setting::cga ? " and 40x25" : "");
        return false;
    }
    if (settings.columns == 40 && adapter_is_mono(settings.adapter)) {
        error = std::string("BIGPRINT_SCREEN=40x25: the ") + adapter_name(settings.adapter) +
                " accepts 80x25" + (adapter_is_ega(settings.adapter) ? ", 80x43 and 80x50" : "");
        return false;
    }
    if (const char* value = setting("BIGPRINT_DISPLAY")) {
        bool found = false;
        for (const auto& d : displays) {
            if (std::strcmp(value, d.name) == 0) {
                settings.display = d.display;
                settings.display_given = true;
                found = true;
            }
        }
        if (!found) {
            error = std::string("BIGPRINT_DISPLAY=") + value + ": accepted values are terminal, window, headless";
            return false;
        }
    }
    return true;
}

void machine_reset(const machine_settings& settings)
{
    machine = settings;
    clock_reset();
    cpu_reset();
    speaker_reset();
    keyboard_bios_reset();
    dos_console_reset();
    dos_find_reset();
    dos_files_reset();
    dos_memory_reset();
    bios_data_area_reset();
    video_memory_reset();
    mono_adapter_reset();
    cga_reset();
    ega_reset();
    video_bios_reset();
}
