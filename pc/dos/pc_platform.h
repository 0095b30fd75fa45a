// The real PC's inline operations for the DOS build (g++ -m16, a .COM
// program whose code, data and stack share one segment): video memory and
// the far text block are reached through the FS segment register, which
// the compiler itself never uses, loaded afresh for every access so that
// no BIOS or DOS call can leave it stale.
#ifndef PC_DOS_PC_PLATFORM_H
#define PC_DOS_PC_PLATFORM_H

#include <stdint.h>

// Sizes and positions in the far block: 32 bits, as DOS can give at most
// 640 KB.
typedef uint32_t pc_far_size;

// The far block, set by pc_dos_allocate_far: its first paragraph and its
// length in bytes (0 until allocated).
extern uint16_t dos_far_block_segment;
extern pc_far_size dos_far_block_size;

inline uint8_t dos_peek_byte(uint16_t segment, uint16_t offset)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline void dos_poke_byte(uint16_t segment, uint16_t offset, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value));
}

inline uint16_t dos_peek_word(uint16_t segment, uint16_t offset)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline void dos_poke_word(uint16_t segment, uint16_t offset, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value));
}

// A far address holds the segment in its high word and the offset in its
// low word. A word at offset FFFFh wraps within the segment, as on the
// host; the two bytes are then stored one by one.
inline void pc_video_write_byte(uint32_t far, uint8_t value)
{
    dos_poke_byte(static_cast<uint16_t>(far >> 16), static_cast<uint16_t>(far), value);
}

inline uint8_t pc_video_read_byte(uint32_t far)
{
    return dos_peek_byte(static_cast<uint16_t>(far >> 16), static_cast<uint16_t>(far));
}

inline void pc_video_write_word(uint32_t far, uint16_t value)
{
    const uint16_t segment = static_cast<uint16_t>(far >> 16);
    const uint16_t offset = static_cast<uint16_t>(far);
    if (offset != 0xFFFFu) {
        dos_poke_word(segment, offset, value);
    } else {
        dos_poke_byte(segment, offset, static_cast<uint8_t>(value & 0xFFu));
        dos_poke_byte(segment, 0, static_cast<uint8_t>(value >> 8));
    }
}

inline uint16_t pc_video_read_word(uint32_t far)
{
    const uint16_t segment = static_cast<uint16_t>(far >> 16);
    const uint16_t offset = static_cast<uint16_t>(far);
    if (offset != 0xFFFFu)
        return dos_peek_word(segment, offset);
    return static_cast<uint16_t>(dos_peek_byte(segment, offset) | (dos_peek_byte(segment, 0) << 8));
}

// Position p of the far block is paragraph p / 16 past its start, byte
// p % 16 within it: every position below the end has a valid address.
// Positions at or beyond the end read as 0 and are not written.
inline uint8_t pc_far_get(pc_far_size position)
{
    if (position >= dos_far_block_size)
        return 0;
    return dos_peek_byte(static_cast<uint16_t>(dos_far_block_segment + (position >> 4)),
                         static_cast<uint16_t>(position & 15u));
}

inline void pc_far_put(pc_far_size position, uint8_t value)
{
    if (position < dos_far_block_size)
        dos_poke_byte(static_cast<uint16_t>(dos_far_block_segment + (position >> 4)),
                      static_cast<uint16_t>(position & 15u), value);
}

void pc_far_write(pc_far_size position, const void* source, uint16_t count);

// How many bytes from position come before the first that holds value, at
// most count (count when none of them does); as for pc_far_get, positions at
// or beyond the block's end hold 0.
inline uint16_t pc_far_scan(pc_far_size position, uint8_t value, uint16_t count)
{
    uint16_t n = 0;
    while (n < count && pc_far_get(position + n) != value)
        ++n;
    return n;
}

#endif
