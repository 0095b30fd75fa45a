// The keyboard BIOS, INT 16h.
#include "pc.h"

namespace {
enum : uint8_t {
    KEYBOARD_READ = 0x00,   // wait for a key and remove it
    KEYBOARD_STATUS = 0x01, // ZF clear when a key waits
};
}

uint16_t pc_key_wait()
{
    uint16_t ax = KEYBOARD_READ << 8;
    asm volatile("int $0x16" : "+a"(ax) : : "cc", "memory");
    return ax;
}

bool pc_key_waiting()
{
    uint16_t ax = KEYBOARD_STATUS << 8;
    bool none;
    asm volatile("int $0x16" : "+a"(ax), "=@ccz"(none) : : "memory");
    return !none;
}
