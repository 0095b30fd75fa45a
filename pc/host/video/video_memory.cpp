/*
 * Holds the display memory and the CPU's window onto it; remapping moves the window without
 * clearing memory.
 */
#include "video/video_memory.h"

video_memory_state video_memory;
host_video_bus video_bus;

void video_memory_reset()
{
    video_memory = video_memory_state{};
    video_bus = host_video_bus{};
    video_bus.ram = video_memory.ram;
}

void video_memory_map(uint32_t physical_base, uint32_t size)
{
    video_bus.ram_base = physical_base;
    video_bus.ram_size = size;
    video_bus.ram = video_memory.ram;
}

