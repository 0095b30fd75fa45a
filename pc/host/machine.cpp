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

host_settings machine;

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

} // namespace

void machine_reset(const host_settings& settings)
{
    machine = settings;
    clock_reset();
    cpu_reset();
    speaker_reset();
    keyboard_bios_reset();
    dos_console_reset(); // after the keyboard BIOS: DOS takes its Ctrl-Break vector
    dos_find_reset();
    dos_files_reset();
    dos_memory_reset();
    bios_data_area_reset(board_config(settings));
    video_memory_reset();
    mono_adapter_reset();
    cga_reset();
    ega_reset();
    video_bios_reset();
    resident = resident_hooks{}; // residents load after the reset
    host_busy_rested();
}
