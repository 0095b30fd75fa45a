// DOS memory services: free far memory and the one far block. Free memory is
// the smallest headroom of the limits that really bind this process: the
// memory the machine has available, the address-space and data-segment
// resource limits, and a cgroup memory limit. Lowering any of them (for
// example with prlimit) shrinks what the program is told.
#include "dos/dos_memory.h"
#include "dos/fault_ahead.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

dos_memory_state dos_memory;
uint8_t* host_far_block = nullptr;
pc_far_size host_far_block_size = 0;

namespace {

// "Key:   123 kB" lines of /proc files, in bytes.
std::optional<uint64_t> kilobyte_field(const char* path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) != 0)
            continue;
        std::istringstream value(line.substr(key.size() + 1));
        uint64_t kb = 0;
        if (value >> kb)
            return kb * 1024u;
    }
    return std::nullopt;
}

std::optional<uint64_t> number_in(const std::string& path)
{
    std::ifstream in(path);
    std::string word;
    if (!(in >> word) || word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt; // missing, or "max"
    try {
        return std::stoull(word);
    } catch (...) {
        return std::nullopt;
    }
}

// A "name value" line of a memory.stat file.
std::optional<uint64_t> stat_entry(const std::string& path, const std::string& name)
{
    std::ifstream in(path);
    std::string key;
    uint64_t value = 0;
    while (in >> key >> value) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<uint64_t> rlimit_headroom(int resource, std::optional<uint64_t> in_use)
{
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const uint64_t used = in_use.value_or(0);
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

std::optional<uint64_t> smaller(std::optional<uint64_t> a, std::optional<uint64_t> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// Headroom under one cgroup directory's limit; the page cache charged to the
// cgroup counts as free, since the kernel reclaims it before refusing memory.
std::optional<uint64_t> directory_headroom(const std::string& dir, bool version2)
{
    const std::optional<uint64_t> limit = number_in(dir + (version2 ? "/memory.max" : "/memory.limit_in_bytes"));
    if (!limit || *limit >= (uint64_t{1} << 62))
        return std::nullopt; // no limit ("max", or v1's page-rounded LONG_MAX)
    const uint64_t used = number_in(dir + (version2 ? "/memory.current" : "/memory.usage_in_bytes")).value_or(0);
    const uint64_t cache =
        stat_entry(dir + "/memory.stat", version2 ? "file" : "total_cache").value_or(0);
    const uint64_t held = used > cache ? used - cache : 0;
    return *limit > held ? *limit - held : 0;
}

} // namespace

std::optional<uint64_t> cgroup_headroom(const std::string& root, const std::string& self_cgroup)
{
    std::optional<uint64_t> headroom;
    std::istringstream lines(self_cgroup);
    std::string line;
    while (std::getline(lines, line)) {
        // "hierarchy-id:controllers:path"
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::vector<std::string> mounts;
        bool version2 = false;
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            version2 = true;
            mounts = {root, root + "/unified"};
        } else {
            std::istringstream names(controllers);
            std::string name;
            bool memory = false;
            while (std::getline(names, name, ','))
                memory = memory || name == "memory";
            if (!memory)
                continue;
            mounts = {root + "/memory"};
        }
        // The cgroup and every ancestor: the tightest limit binds.
        for (const std::string& mount : mounts) {
            std::string p = path;
            for (;;) {
                headroom = smaller(headroom, directory_headroom(mount + (p == "/" ? "" : p), version2));
                if (p.empty() || p == "/")
                    break;
                const size_t slash = p.find_last_of('/');
                p = slash == 0 || slash == std::string::npos ? "/" : p.substr(0, slash);
            }
        }
    }
    return headroom;
}

memory_bounds measure_memory_bounds()
{
    memory_bounds b;
    b.available = kilobyte_field("/proc/meminfo", "MemAvailable");
    b.address_space = rlimit_headroom(RLIMIT_AS, kilobyte_field("/proc/self/status", "VmSize"));
    b.data = rlimit_headroom(RLIMIT_DATA, kilobyte_field("/proc/self/status", "VmData"));
    std::ifstream self("/proc/self/cgroup");
    std::stringstream text;
    text << self.rdbuf();
    b.cgroup = cgroup_headroom("/sys/fs/cgroup", text.str());
    return b;
}

void dos_memory_reset()
{
    fault_ahead_stop();
    if (host_far_block != nullptr)
        munmap(host_far_block, dos_memory.mapped);
    host_far_block = nullptr;
    host_far_block_size = 0;
    dos_memory = dos_memory_state{};
}

pc_far_size pc_dos_free_far_memory()
{
    if (host_far_block != nullptr)
        return 0; // the one block is taken
    const memory_bounds b = measure_memory_bounds();
    std::optional<uint64_t> free = smaller(smaller(b.available, b.address_space), smaller(b.data, b.cgroup));
    if (!free)
        free = uint64_t{1} << 40; // nothing bounds it that can be read: a generous machine
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    // The block is mapped in whole pages; what the host still needs stays back.
    uint64_t usable = *free > HOST_MEMORY_RESERVE + page ? *free - HOST_MEMORY_RESERVE - page : 0;
    return static_cast<pc_far_size>(usable);
}

bool pc_dos_allocate_far(pc_far_size size)
{
    if (host_far_block != nullptr || size == 0)
        return false;
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    if (size > UINT64_MAX - page)
        return false;
    const uint64_t mapped = (size + page - 1) / page * page;
    // Anonymous pages come zero-filled and are only backed once touched.
    // Small pages: asking for huge ones made the kernel compact memory on
    // the spot, which took seconds for a block of 1 GiB.
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    host_far_block = static_cast<uint8_t*>(block);
    host_far_block_size = size;
    dos_memory.mapped = mapped;
    fault_ahead_start(host_far_block, mapped);
    return true;
}

void pc_far_write(pc_far_size position, const void* source, uint16_t count)
{
    if (position >= host_far_block_size)
        return;
    const pc_far_size room = host_far_block_size - position;
    std::memcpy(host_far_block + position, source, count < room ? count : static_cast<size_t>(room));
    fault_ahead_written(position + count);
}
