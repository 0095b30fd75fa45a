#include "machine.h"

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
#include "busy.h"
#include "resident.h"

namespace {

// The board's display switches: monochrome for a card on a monochrome
// display, else the colour text mode the start screen has.
bios_data_area_config board_config(const host_settings& settings)
{
    bios_data_area_config config;
    if (adapter_is_mono(settings.adapter))
        config.video = initial_video::monochrome;
    else if (settings.columns == 40)
        config.video = initial_video::colour_40x25;
    else
        config.video = initial_video::colour_80x25;
    return config;
}

// The cards the adapter setting installs. An EGA drives its display
// through its own CRT controller, which answers at the monochrome or the
// colour ports as the display is; only a real CGA shows snow.
mono_adapter_config mono_card(display_adapter adapter)
{
    mono_adapter_config config;
    config.present = adapter_is_mono(adapter);
    config.hercules = adapter == display_adapter::hercules;
    config.ega = adapter == display_adapter::ega_mono;
    return config;
}

cga_config colour_card(display_adapter adapter)
{
    cga_config config;
    config.present = !adapter_is_mono(adapter);
    config.snow_checks = adapter == display_adapter::cga;
    return config;
}

ega_config ega_card(display_adapter adapter)
{
    ega_config config;
    config.present = adapter_is_ega(adapter);
    config.mono_display = adapter == display_adapter::ega_mono;
    // The plain EGA has 64 KB; the other kinds here have the full 256 KB.
    config.memory_bytes = adapter == display_adapter::ega ? 0x10000u : 0x40000u;
    return config;
}

// BIGPRINT_TEXT: the form files are read in.
dos_files_config files_config(const host_settings& settings)
{
    dos_files_config config;
    if (settings.text == text_setting::utf8)
        config.text = dos_text_form::utf8;
    else if (settings.text == text_setting::cp437)
        config.text = dos_text_form::bytes;
    return config;
}

} // namespace

void machine_reset(const host_settings& settings)
{
    clock_reset();
    cpu_reset();
    speaker_reset();
    keyboard_bios_reset();
    dos_console_reset(); // after the keyboard BIOS: DOS takes its Ctrl-Break vector
    dos_find_reset();
    dos_files_reset(files_config(settings));
    dos_memory_reset();
    bios_data_area_reset(board_config(settings));
    video_memory_reset();
    mono_adapter_reset(mono_card(settings.adapter));
    cga_reset(colour_card(settings.adapter)); // after video memory: it sets the bus to watch for snow
    ega_reset(ega_card(settings.adapter));
    // The video BIOS last of the display: an EGA's BIOS answers as its card
    // is installed, and the power-on mode set programs the cards' registers,
    // maps video memory and writes the mode, the columns and the rows into
    // the BIOS data area, so they must all be at power-on before it.
    video_bios_reset(video_bios_config{settings.adapter, settings.columns, settings.rows});
    resident = resident_hooks{}; // residents load after the reset
    host_busy_rested();
}
