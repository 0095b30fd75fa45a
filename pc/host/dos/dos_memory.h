// DOS memory services on the host: free far memory measured from the
// process's real limits, and the one far block.
#ifndef PC_HOST_DOS_MEMORY_H
#define PC_HOST_DOS_MEMORY_H

#include <cstdint>
#include <optional>
#include <string>

#include "pc.h"

struct dos_memory_state {
    uint64_t mapped = 0; // bytes mapped for the far block (its size rounded up to pages); 0 when none
};
extern dos_memory_state dos_memory;

void dos_memory_reset(); // releases the far block

// The bounds free memory is measured from, each in bytes; nullopt where the
// bound does not apply (no limit set, or the value cannot be read).
struct memory_bounds {
    std::optional<uint64_t> available;       // MemAvailable of the machine
    std::optional<uint64_t> address_space;   // RLIMIT_AS less the address space in use
    std::optional<uint64_t> data;            // RLIMIT_DATA less the data in use
    std::optional<uint64_t> cgroup;          // a cgroup's memory limit less its use
};
memory_bounds measure_memory_bounds();

// Headroom left under a cgroup's limit, from the cgroup file system mounted
// at root (normally /sys/fs/cgroup) and the lines of /proc/self/cgroup.
std::optional<uint64_t> cgroup_headroom(const std::string& root, const std::string& self_cgroup);

enum : uint64_t {
    // Kept back for the emulated PC's own needs after the block is taken
    // (presenter, dumps, the C library).
    HOST_MEMORY_RESERVE = 4u << 20,
};

#endif
