#include "video/mono_adapter.h"

#include "board/clock.h"
#include "pc.h"

mono_adapter_state mono_adapter;

namespace {

// The text mode's CRT controller values as the BIOS programs them.
const uint8_t crtc_bios_text[CRTC_REGISTER_COUNT] = {
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0, 0, 0, 0, 0, 0};

// Hercules timing: 18.4 kHz lines, 370 lines a frame (about 50 Hz), of
// which 16 lines of vertical sync.
constexpr uint64_t LINE_NS = 54250;
constexpr uint64_t FRAME_LINES = 370;
constexpr uint64_t SYNC_FIRST_LINE = 350;
constexpr uint64_t SYNC_LINES = 16;
constexpr uint64_t HORIZONTAL_DRIVE_NS = 9000; // horizontal retrace at the end of each line

uint8_t status()
{
    const uint64_t in_frame = machine_clock.now_ns % (LINE_NS * FRAME_LINES);
    const uint64_t line = in_frame / LINE_NS;
    uint8_t value = 0xF0 | MDA_STATUS_VIDEO;
    if (in_frame % LINE_NS >= LINE_NS - HORIZONTAL_DRIVE_NS)
        value |= MDA_STATUS_HORIZONTAL_DRIVE;
    if (mono_adapter.retrace_moves && line >= SYNC_FIRST_LINE && line < SYNC_FIRST_LINE + SYNC_LINES)
        value &= static_cast<uint8_t>(~HGC_STATUS_VERTICAL_SYNC);
    return value;
}

} // namespace

void mono_adapter_reset(const mono_adapter_config& config)
{
    mono_adapter = mono_adapter_state{};
    mono_adapter.config = config;
    mono_adapter.retrace_moves = config.hercules;
    for (uint8_t r = 0; r < CRTC_REGISTER_COUNT; ++r)
        mono_adapter.crtc[r] = crtc_bios_text[r];
}

void mono_adapter_bios_mode_set(uint8_t mode)
{
    (void)mode;
    mono_adapter.mode_control = HGC_MODE_VIDEO_ENABLE | HGC_MODE_BLINK_ENABLE | 0x01;
    for (uint8_t r = 0; r < CRTC_REGISTER_COUNT; ++r)
        mono_adapter.crtc[r] = crtc_bios_text[r];
}

bool mono_adapter_graphics()
{
    return mono_adapter.config.hercules && (mono_adapter.mode_control & HGC_MODE_GRAPHICS) != 0;
}

bool mono_adapter_port_in(uint16_t port, uint8_t* value)
{
    if (!mono_adapter.config.present)
        return false;
    switch (port) {
    case MDA_STATUS:
        *value = status();
        return true;
    case MDA_CRTC_DATA:
        // Only the cursor address registers can be read back on a 6845.
        *value = mono_adapter.crtc_index >= CRTC_CURSOR_ADDRESS_HIGH && mono_adapter.crtc_index < CRTC_REGISTER_COUNT
                     ? mono_adapter.crtc[mono_adapter.crtc_index]
                     : 0xFF;
        return true;
    default:
        return false;
    }
}

bool mono_adapter_port_out(uint16_t port, uint8_t value)
{
    if (!mono_adapter.config.present)
        return false;
    switch (port) {
    case MDA_CRTC_INDEX:
        mono_adapter.crtc_index = value;
        return true;
    case MDA_CRTC_DATA:
        if (mono_adapter.crtc_index < CRTC_REGISTER_COUNT)
            mono_adapter.crtc[mono_adapter.crtc_index] = value;
        return true;
    case MDA_MODE_CONTROL:
        if (mono_adapter.config.ega)
            return false; // the EGA has no mode control register here
        ++mono_adapter.mode_control_writes;
        // The MDA ignores the graphics and page bits.
        mono_adapter.mode_control =
            mono_adapter.config.hercules ? value : static_cast<uint8_t>(value & ~(HGC_MODE_GRAPHICS | HGC_MODE_PAGE1));
        return true;
    case HGC_CONFIG:
        if (!mono_adapter.config.hercules)
            return false;
        mono_adapter.config_switch = value;
        return true;
    default:
        return false;
    }
}
