/*
 * Builds the graphics picture by choosing the card. A Hercules card decides by itself from its
 * mode control. Otherwise a BIOS text mode gives no picture, and an EGA is taken before a CGA.
 */
#include "video/picture.h"

#include "bios/video_bios.h"
#include "video/cga.h"
#include "video/ega.h"
#include "video/mono_adapter.h"

void blank_picture(rgb_picture& out, uint32_t width, uint32_t height)
{
    out.width = static_cast<uint16_t>(width);
    out.height = static_cast<uint16_t>(height);
    // Sizes the vector from the stored 16-bit fields, so its length equals width times height.
    out.pixels.assign(size_t{out.width} * out.height, MONO_DARK);
}

bool graphics_picture(rgb_picture& out)
{
    // Goes by 3B8h rather than the BIOS mode, since the monochrome BIOS mode set always loads
    // text.
    if (mono_adapter.config.hercules) {
        if (!mono_adapter_graphics())
            return false;
        hercules_picture(out);
        return true;
    }
    if (video_mode_is_text(video_bios.mode))
        return false;
    if (ega_device.config.present) {
        ega_picture(out);
        return true;
    }
    if (!cga_device.config.present || (cga_device.mode_control & CGA_MODE_GRAPHICS) == 0)
        return false;
    cga_picture(out);
    return true;
}

