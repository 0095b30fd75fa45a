#include "video/ega.h"

#include <cstring>

#include "video/cga.h"
#include "pc.h"
#include "video/video_memory.h"

ega_state ega_device;

namespace {

// What the BIOS loads for a mode: graphics controller registers 0-8, the
// sequencer's map mask, the attribute controller's palette and colour
// plane enable. Palette entries are 6-bit colours: on a colour display in
// the 200-line modes bits 0-2 are blue, green, red and bit 4 intensity; in
// the 350-line modes bits 0-2 the strong and bits 3-5 the weak blue, green,
// red; on a monochrome display bit 3 is video and bit 4 intensity.
struct bios_mode_values {
    uint8_t mode;
    uint8_t graphics[GC_REGISTER_COUNT];
    uint8_t map_mask;
    uint8_t palette[16];
    uint8_t colour_plane_enable;
};

const bios_mode_values bios_modes[] = {
    {0, {0, 0, 0, 0, 0, 0x10, 0x0E, 0, 0xFF}, 0x03,
     {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x0F},
    {1, {0, 0, 0, 0, 0, 0x10, 0x0E, 0, 0xFF}, 0x03,
     {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x0F},
    {2, {0, 0, 0, 0, 0, 0x10, 0x0E, 0, 0xFF}, 0x03,
     {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}, 0x0F},
    {3, {0, 0, 0, 0, 0, 0x10, 0x0E, 0, 0xFF}, 0x03,
     {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}, 0x0F},
    // CGA-compatible graphics: light cyan, light magenta and white.
    {4, {0, 0, 0, 0, 0, 0x30, 0x0F, 0, 0xFF}, 0x03,
     {0, 0x13, 0x15, 0x17, 2, 4, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x03},
    {5, {0, 0, 0, 0, 0, 0x30, 0x0F, 0, 0xFF}, 0x03,
     {0, 0x13, 0x15, 0x17, 2, 4, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x03},
    {6, {0, 0, 0, 0, 0, 0x00, 0x0D, 0, 0xFF}, 0x01,
     {0, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17}, 0x01},
    {7, {0, 0, 0, 0, 0, 0x10, 0x0A, 0, 0xFF}, 0x03,
     {0, 8, 8, 8, 8, 8, 8, 8, 0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}, 0x0F},
    {13, {0, 0, 0, 0, 0, 0x00, 0x05, 0x0F, 0xFF}, 0x0F,
     {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x0F},
    {14, {0, 0, 0, 0, 0, 0x00, 0x05, 0x0F, 0xFF}, 0x0F,
     {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, 0x0F},
    // Monochrome graphics: planes 0 and 2 reach the display; value 1 is
    // normal video, 4 blinks, 5 is bright.
    {15, {0, 0, 0, 0, 0, 0x00, 0x05, 0x05, 0xFF}, 0x0F,
     {0, 0x08, 0, 0, 0x18, 0x18, 0, 0, 0, 0x08, 0, 0, 0, 0x18, 0, 0}, 0x05},
    {16, {0, 0, 0, 0, 0, 0x00, 0x05, 0x0F, 0xFF}, 0x0F,
     {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}, 0x0F},
};

// The graphics controller decodes A0000h when its miscellaneous register's
// memory map says so (00: A0000h for 128 KB, 01: A0000h for 64 KB), whatever
// mode the BIOS set.
bool planar_window()
{
    return (ega_device.graphics.miscellaneous & GC_MEMORY_MAP) <= GC_MEMORY_MAP_A0000_64K;
}

void set_graphics_register(uint8_t index, uint8_t value)
{
    ega_graphics_controller& gc = ega_device.graphics;
    switch (index) {
    case GC_SET_RESET: gc.set_reset = value & 0x0F; break;
    case GC_ENABLE_SET_RESET: gc.enable_set_reset = value & 0x0F; break;
    case GC_COLOUR_COMPARE: gc.colour_compare = value & 0x0F; break;
    case GC_DATA_ROTATE: gc.data_rotate = value & (GC_ROTATE_COUNT | GC_FUNCTION_SELECT); break;
    case GC_READ_MAP_SELECT: gc.read_map_select = value & 0x03; break;
    case GC_MODE: gc.mode = value & 0x3F; break;
    case GC_MISCELLANEOUS:
        gc.miscellaneous = value & 0x0F;
        video_bus.planar = planar_window();
        break;
    case GC_COLOUR_DONT_CARE: gc.colour_dont_care = value & 0x0F; break;
    case GC_BIT_MASK: gc.bit_mask = value; break;
    default: break; // no register answers to this index
    }
}

uint8_t rotate_right(uint8_t value, uint8_t count)
{
    count &= 7;
    if (count == 0)
        return value;
    return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

// The ALU: new data combined with the latch by the function select.
uint8_t combine(uint8_t data, uint8_t latch)
{
    switch (ega_device.graphics.data_rotate & GC_FUNCTION_SELECT) {
    case GC_FUNCTION_AND: return data & latch;
    case GC_FUNCTION_OR: return data | latch;
    case GC_FUNCTION_XOR: return data ^ latch;
    default: return data;
    }
}

} // namespace

bool ega_planar_mode(uint8_t mode)
{
    return mode >= 13 && mode <= 16;
}

void ega_reset(const ega_config& config)
{
    ega_device.graphics = ega_graphics_controller{};
    ega_device.sequencer = ega_sequencer{};
    ega_device.config = config;
    ega_device.plane_bytes = config.memory_bytes / EGA_PLANES;
    std::memset(ega_device.palette, 0, sizeof ega_device.palette);
    ega_device.colour_plane_enable = 0x0F;
    std::memset(ega_device.planes, 0, sizeof ega_device.planes);
}

void ega_bios_mode_set(uint8_t mode)
{
    for (const auto& m : bios_modes) {
        if (m.mode != mode)
            continue;
        for (uint8_t r = 0; r < GC_REGISTER_COUNT; ++r)
            set_graphics_register(r, m.graphics[r]);
        ega_device.sequencer.map_mask = m.map_mask;
        std::memcpy(ega_device.palette, m.palette, sizeof ega_device.palette);
        ega_device.colour_plane_enable = m.colour_plane_enable;
    }
    ega_device.graphics.index = 0;
    ega_device.sequencer.index = 0;
    if (ega_planar_mode(mode))
        std::memset(ega_device.planes, 0, sizeof ega_device.planes); // the BIOS clears the screen
    video_bus.planar = planar_window();
}

bool ega_port_in(uint16_t, uint8_t*)
{
    return false; // the EGA's controller registers cannot be read back
}

bool ega_port_out(uint16_t port, uint8_t value)
{
    if (!ega_device.config.present)
        return false;
    switch (port) {
    case EGA_GRAPHICS_INDEX:
        ega_device.graphics.index = value & 0x0F;
        return true;
    case EGA_GRAPHICS_DATA:
        set_graphics_register(ega_device.graphics.index, value);
        return true;
    case EGA_SEQUENCER_INDEX:
        ega_device.sequencer.index = value & 0x07;
        return true;
    case EGA_SEQUENCER_DATA:
        if (ega_device.sequencer.index == SEQ_MAP_MASK)
            ega_device.sequencer.map_mask = value & 0x0F;
        return true; // the other sequencer registers set timing the emulation does not model
    default:
        return false;
    }
}

// Every CPU read loads the four latches; read mode 0 returns the plane of
// read map select, read mode 1 the colour compare.
uint8_t host_planar_read(uint32_t offset)
{
    ega_graphics_controller& gc = ega_device.graphics;
    const uint32_t at = offset & (ega_device.plane_bytes - 1);
    for (uint32_t p = 0; p < EGA_PLANES; ++p)
        gc.latch[p] = ega_device.planes[p][at];
    if ((gc.mode & GC_READ_MODE) == 0)
        return gc.latch[gc.read_map_select];
    // 1 where every plane that takes part matches its colour compare bit.
    uint8_t result = 0xFF;
    for (uint32_t p = 0; p < EGA_PLANES; ++p) {
        if ((gc.colour_dont_care >> p) & 1) {
            const uint8_t wanted = ((gc.colour_compare >> p) & 1) ? 0xFF : 0x00;
            result = static_cast<uint8_t>(result & ~(gc.latch[p] ^ wanted));
        }
    }
    return result;
}

// A CPU write: each plane's new byte is formed by the write mode, the
// function and the bit mask, and stored where the map mask allows.
void host_planar_write(uint32_t offset, uint8_t value)
{
    const ega_graphics_controller& gc = ega_device.graphics;
    const uint32_t at = offset & (ega_device.plane_bytes - 1);
    const uint8_t write_mode = gc.mode & GC_WRITE_MODE;
    for (uint32_t p = 0; p < EGA_PLANES; ++p) {
        if (((ega_device.sequencer.map_mask >> p) & 1) == 0)
            continue;
        const uint8_t latch = gc.latch[p];
        uint8_t data;
        switch (write_mode) {
        case 0:
            // Rotated CPU data, or the plane's set/reset bit where enabled.
            data = rotate_right(value, gc.data_rotate & GC_ROTATE_COUNT);
            if ((gc.enable_set_reset >> p) & 1)
                data = ((gc.set_reset >> p) & 1) ? 0xFF : 0x00;
            break;
        case 1:
            ega_device.planes[p][at] = latch; // the latches as they are
            continue;
        case 2:
            // Bit p of the CPU byte fills the plane; rotation and set/reset do not apply.
            data = ((value >> p) & 1) ? 0xFF : 0x00;
            break;
        default:
            return; // write mode 3 does not exist on the EGA: nothing is written
        }
        data = combine(data, latch);
        ega_device.planes[p][at] = static_cast<uint8_t>((data & gc.bit_mask) | (latch & ~gc.bit_mask));
    }
}
