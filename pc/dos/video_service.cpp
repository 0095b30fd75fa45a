// The video BIOS, INT 10h. Some BIOSes do not keep BP across INT 10h, so
// it is saved around every call.
#include "pc.h"

namespace {
enum : uint8_t {
    VIDEO_SET_MODE = 0x00,
    VIDEO_SET_CURSOR = 0x02,
    VIDEO_ALTERNATE_SELECT = 0x12, // BL=10h: EGA information
};
}

void pc_video_set_mode(uint8_t mode)
{
    uint16_t ax = static_cast<uint16_t>(VIDEO_SET_MODE << 8 | mode);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : "b"(0) : "cc", "memory");
}

void pc_video_set_cursor(uint8_t row, uint8_t column)
{
    uint16_t ax = VIDEO_SET_CURSOR << 8;
    const uint16_t dx = static_cast<uint16_t>(row << 8 | column);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax) : "b"(0), "d"(dx) : "cc", "memory");
}

void pc_video_ega_info(pc_ega_info* regs)
{
    uint16_t ax = VIDEO_ALTERNATE_SELECT << 8;
    uint16_t bx = regs->bx;
    uint16_t cx = regs->cx;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp" : "+a"(ax), "+b"(bx), "+c"(cx) : : "cc", "memory");
    regs->bx = bx;
    regs->cx = cx;
}
