#include "video/picture.h"

#include "bios/video_bios.h"
#include "video/cga.h"
#include "video/ega.h"
#include "video/mono_adapter.h"

namespace {

const uint32_t rgbi[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

} // namespace

uint32_t rgbi_colour(uint8_t colour)
{
    return rgbi[colour & 0x0F];
}

void blank_picture(rgb_picture& out, uint32_t width, uint32_t height)
{
    out.width = static_cast<uint16_t>(width);
    out.height = static_cast<uint16_t>(height);
    out.pixels.assign(size_t{out.width} * out.height, MONO_DARK);
}

bool graphics_picture(rgb_picture& out)
{
    if (mono_adapter.hercules) {
        if (!mono_adapter_graphics())
            return false;
        hercules_picture(out);
        return true;
    }
    if (video_mode_is_text(video_bios.mode))
        return false;
    if (ega_device.present) {
        ega_picture(out);
        return true;
    }
    if (!cga_device.present || (cga_device.mode_control & CGA_MODE_GRAPHICS) == 0)
        return false;
    cga_picture(out);
    return true;
}

