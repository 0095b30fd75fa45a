// The Hercules card is switched between text and graphics by programming
// its mode control register and CRT controller directly; its video BIOS
// knows only the monochrome text mode.
#include "bigprint.h"

enum : uint8_t {
    HGC_MODE_GRAPHICS = 0x02,     // mode control bit 1: graphics
    HGC_MODE_VIDEO_ENABLE = 0x08, // mode control bit 3: display on
    HGC_MODE_BLINK_ENABLE = 0x20, // mode control bit 5: attribute bit 7 blinks
    CRTC_REGISTERS = 12,          // registers 0 to 11 are programmed
};

// CRT controller registers 0-11: horizontal total, horizontal displayed,
// horizontal sync position, sync width, vertical total, vertical total
// adjust, vertical displayed, vertical sync position, interlace mode,
// maximum scan line, cursor start, cursor end.
static const uint8_t crtc_graphics[CRTC_REGISTERS] = {
    0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
static const uint8_t crtc_text[CRTC_REGISTERS] = {
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

void hercules_switch(uint8_t mode_control, uint16_t fill, uint16_t words, const uint8_t* crtc_values)
{
    pc_port_out(MDA_MODE_CONTROL, mode_control);
    for (uint8_t r = 0; r < CRTC_REGISTERS; ++r) {
        pc_port_out(MDA_CRTC_INDEX, r);
        pc_port_out(MDA_CRTC_DATA, crtc_values[r]);
    }
    for (uint16_t i = 0; i < words; ++i)
        pc_video_write_word(make_far(MONO_VIDEO_SEGMENT, static_cast<uint16_t>(i * 2)), fill);
    pc_port_out(MDA_MODE_CONTROL, static_cast<uint8_t>(mode_control | HGC_MODE_VIDEO_ENABLE));
}

void hercules_graphics()
{
    pc_port_out(MDA_MODE_CONTROL, HGC_MODE_BLINK_ENABLE);
    hercules_switch(HGC_MODE_GRAPHICS, 0x0000, 0x4000, crtc_graphics);
}

void hercules_text()
{
    pc_port_out(MDA_MODE_CONTROL, HGC_MODE_GRAPHICS);
    hercules_switch(HGC_MODE_BLINK_ENABLE, 0x0720, 0x0800, crtc_text);
}
