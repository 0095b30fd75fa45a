/*
 * Emulates the CGA's register ports and a status port whose bits are computed from the machine
 * clock. It also counts stores to video memory made while the display is drawing. cga_reset and
 * cga_bios_mode_set copy the configured snow check into video_bus.watch_stores.
 * host_video_store_watch calls cga_status at the moment of each store to tell snow stores from the
 * rest.
 */
#include "video/cga.h"

#include "board/clock.h"
#include "pc.h"
#include "video/video_memory.h"

cga_state cga_device;

namespace {

// About 15.7 kHz lines of which about 19 us blanking, 262 lines a frame
// of which 200 are drawn; vertical retrace about 1 ms.
constexpr uint64_t LINE_NS = 63695;
constexpr uint64_t ACTIVE_NS = 44700;
constexpr uint64_t FRAME_LINES = 262;
constexpr uint64_t DRAWN_LINES = 200;
constexpr uint64_t RETRACE_FIRST_LINE = 224;
constexpr uint64_t RETRACE_LINES = 16;

// Mode control and colour select as the BIOS leaves them after a mode set.
struct bios_mode_registers {
    uint8_t mode;
    uint8_t mode_control;
    uint8_t colour_select;
};
const bios_mode_registers bios_modes[] = {
    {0, 0x2C, 0x30}, {1, 0x28, 0x30}, {2, 0x2D, 0x30}, {3, 0x29, 0x30},
    {4, 0x2A, 0x30}, {5, 0x2E, 0x30}, {6, 0x1E, 0x3F},
};

} // namespace

void cga_reset(const cga_config& config)
{
    cga_device = cga_state{};
    cga_device.config = config;
    video_bus.watch_stores = config.snow_checks;
}

uint8_t cga_status()
{
    const uint64_t in_frame = machine_clock.now_ns % (LINE_NS * FRAME_LINES);
    const uint64_t line = in_frame / LINE_NS;
    uint8_t value = 0xF0;
    if (line >= DRAWN_LINES || in_frame % LINE_NS >= ACTIVE_NS)
        value |= CGA_STATUS_DISPLAY_INACTIVE;
    if (line >= RETRACE_FIRST_LINE && line < RETRACE_FIRST_LINE + RETRACE_LINES)
        value |= CGA_STATUS_VERTICAL_RETRACE;
    return value;
}

void cga_bios_mode_set(uint8_t mode)
{
    // An unknown mode leaves mode control and colour select as they were.
    for (const auto& m : bios_modes) {
        if (m.mode == mode) {
            cga_device.mode_control = m.mode_control;
            cga_device.colour_select = m.colour_select;
        }
    }
    video_bus.watch_stores = cga_device.config.snow_checks;
}

void cga_set_graphics_mode(uint8_t mode)
{
    (void)mode;
    constexpr uint32_t CGA_PHYSICAL = 0xB8000;
    constexpr uint32_t CGA_MEMORY = 0x4000;
    video_memory_map(CGA_PHYSICAL, CGA_MEMORY);
}

void host_video_store_watch()
{
    ++cga_device.stores;
    if ((cga_status() & CGA_STATUS_DISPLAY_INACTIVE) == 0)
        ++cga_device.snow_stores;
}

bool cga_port_in(uint16_t port, uint8_t* value)
{
    if (!cga_device.config.present)
        return false;
    switch (port) {
    case CGA_STATUS:
        *value = cga_status();
        return true;
    case CGA_CRTC_DATA:
        *value = cga_device.crtc_index >= 14 && cga_device.crtc_index < 18 ? cga_device.crtc[cga_device.crtc_index] : 0xFF;
        return true;
    default:
        return false;
    }
}

bool cga_port_out(uint16_t port, uint8_t value)
{
    if (!cga_device.config.present)
        return false;
    switch (port) {
    case CGA_CRTC_INDEX:
        cga_device.crtc_index = value;
        return true;
    case CGA_CRTC_DATA:
        // Indexes of 18 and up are accepted but store nothing, so the port still counts as
        // handled.
        if (cga_device.crtc_index < 18)
            cga_device.crtc[cga_device.crtc_index] = value;
        return true;
    case CGA_MODE_CONTROL:
        cga_device.mode_control = value;
        return true;
    case CGA_COLOUR_SELECT:
        cga_device.colour_select = value;
        return true;
    default:
        return false;
    }
}
