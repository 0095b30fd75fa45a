// The emulated PC's inline operations: video memory stores and reads, and
// the far text block. Kept inline so that a store costs a range check and a
// memory write, which keeps drawing cheap however often a row is written.
#ifndef PC_HOST_PC_PLATFORM_H
#define PC_HOST_PC_PLATFORM_H

#include <stdint.h>
#include <string.h>

// Sizes and positions in the far block: as wide as the host's memory.
typedef uint64_t pc_far_size;

// Where the emulated adapter decodes CPU accesses (set by the video
// devices at reset and on every mode change; see video_memory.h).
struct host_video_bus {
    uint32_t ram_base;  // physical address of the directly mapped window
    uint32_t ram_size;  // its length in bytes; 0 when nothing is mapped
    uint8_t* ram;       // the adapter's memory behind that window
    bool planar;        // A0000h-AFFFFh goes through the EGA graphics controller
    bool watch_stores;  // every store is reported to host_video_store_watch
};
extern host_video_bus video_bus;

uint8_t host_planar_read(uint32_t offset);
void host_planar_write(uint32_t offset, uint8_t value);
void host_video_store_watch(); // the CGA checks each store against its retrace

// The next byte's address: the offset wraps within its segment.
inline uint32_t host_far_next(uint32_t far)
{
    return (far & 0xFFFF0000u) | ((far + 1u) & 0xFFFFu);
}

inline uint32_t host_physical(uint32_t far)
{
    return ((far >> 16) << 4) + (far & 0xFFFFu);
}

inline void pc_video_write_byte(uint32_t far, uint8_t value)
{
    const uint32_t at = host_physical(far) - video_bus.ram_base;
    if (at < video_bus.ram_size) {
        video_bus.ram[at] = value;
        if (video_bus.watch_stores)
            host_video_store_watch();
    } else if (video_bus.planar && host_physical(far) - 0xA0000u < 0x10000u) {
        host_planar_write(host_physical(far) - 0xA0000u, value);
    }
}

inline uint8_t pc_video_read_byte(uint32_t far)
{
    const uint32_t at = host_physical(far) - video_bus.ram_base;
    if (at < video_bus.ram_size)
        return video_bus.ram[at];
    if (video_bus.planar && host_physical(far) - 0xA0000u < 0x10000u)
        return host_planar_read(host_physical(far) - 0xA0000u);
    return 0xFF; // nothing decodes the address: the bus floats high
}

inline void pc_video_write_word(uint32_t far, uint16_t value)
{
    pc_video_write_byte(far, static_cast<uint8_t>(value & 0xFFu));
    pc_video_write_byte(host_far_next(far), static_cast<uint8_t>(value >> 8));
}

inline uint16_t pc_video_read_word(uint32_t far)
{
    return static_cast<uint16_t>(pc_video_read_byte(far) | (pc_video_read_byte(host_far_next(far)) << 8));
}

// The far block (see pc_dos_allocate_far). Positions at or beyond its end
// read as 0.
extern uint8_t* host_far_block;
extern pc_far_size host_far_block_size;

inline uint8_t pc_far_get(pc_far_size position)
{
    return position < host_far_block_size ? host_far_block[position] : 0;
}

inline void pc_far_put(pc_far_size position, uint8_t value)
{
    if (position < host_far_block_size)
        host_far_block[position] = value;
}

void pc_far_write(pc_far_size position, const void* source, uint16_t count);

// How many bytes from position come before the first that holds value, at
// most count (count when none of them does); as for pc_far_get, positions at
// or beyond the block's end hold 0.
inline uint16_t pc_far_scan(pc_far_size position, uint8_t value, uint16_t count)
{
    const pc_far_size inside = position < host_far_block_size ? host_far_block_size - position : 0;
    const uint16_t in_block = inside < count ? static_cast<uint16_t>(inside) : count;
    if (in_block != 0) {
        const uint8_t* const from = host_far_block + position;
        if (const void* found = memchr(from, value, in_block))
            return static_cast<uint16_t>(static_cast<const uint8_t*>(found) - from);
    }
    return value == 0 ? in_block : count;
}

#endif
