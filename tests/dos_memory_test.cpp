// The host's DOS memory services: free memory from real limits (cgroups),
// and the far block, faulted in ahead of the writes.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "dos/dos_memory.h"
#include "dos/fault_ahead.h"
#include "machine_fixture.h"
#include "run_program.h"

namespace {

// A cgroup file system laid out under a temporary root.
void put(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(DosMemory, CgroupHeadroomIsTheTightestLimitLessWhatIsHeld)
{
    const std::string root = make_temp_dir("dos-cgroup");
    // Version 2: the cgroup itself allows 100 MiB, 30 MiB used of which 10
    // are page cache; its parent allows 50 MiB with nothing used.
    put(root + "/a/b/memory.max", "104857600\n");
    put(root + "/a/b/memory.current", "31457280\n");
    put(root + "/a/b/memory.stat", "anon 20971520\nfile 10485760\n");
    EXPECT_EQ(cgroup_headroom(root, "0::/a/b\n"), std::optional<uint64_t>(104857600u - 20971520u));
    put(root + "/a/memory.max", "52428800\n");
    put(root + "/a/memory.current", "0\n");
    EXPECT_EQ(cgroup_headroom(root, "0::/a/b\n"), std::optional<uint64_t>(52428800u));
    // No limit anywhere.
    put(root + "/c/memory.max", "max\n");
    EXPECT_EQ(cgroup_headroom(root, "0::/c\n"), std::nullopt);
    // Version 1, memory controller among others; use above the limit leaves 0.
    put(root + "/memory/v/memory.limit_in_bytes", "8388608\n");
    put(root + "/memory/v/memory.usage_in_bytes", "9000000\n");
    EXPECT_EQ(cgroup_headroom(root, "7:cpu:/v\n4:memory,hugetlb:/v\n"), std::optional<uint64_t>(0u));
    put(root + "/memory/w/memory.limit_in_bytes", "9223372036854771712\n");
    EXPECT_EQ(cgroup_headroom(root, "4:memory:/w\n"), std::nullopt);
}

TEST(DosMemory, FarBlockPastFourGibibytes)
{
    power_on(adapter_setting::ega);
    const pc_far_size size = (pc_far_size{5} << 30) + 1;
    if (pc_dos_free_far_memory() <= size)
        GTEST_SKIP() << "this machine has less than 5 GiB free";
    ASSERT_TRUE(pc_dos_allocate_far(size));
    const pc_far_size high = (pc_far_size{4} << 30) + 7;
    EXPECT_EQ(pc_far_get(high), 0u); // zero-filled
    pc_far_put(high, 42);
    EXPECT_EQ(pc_far_get(high), 42u);
    EXPECT_EQ(pc_far_get(high & 0xFFFFFFFFu), 0u); // not where a 32-bit position would wrap to
    const char text[] = "xyz";
    pc_far_write(size - 2, text, 3); // cut at the block's end
    EXPECT_EQ(pc_far_get(size - 1), 'y');
    EXPECT_EQ(pc_far_get(size), 0u); // past the end reads 0
    EXPECT_FALSE(pc_dos_allocate_far(16)); // one block only
    EXPECT_EQ(pc_dos_free_far_memory(), 0u);
    dos_memory_reset();
}

// A scan of the far block finds what reading it byte by byte finds, the
// block's end included: positions past it hold 0.
TEST(DosMemory, FarScanAgreesWithReadingByteByByte)
{
    power_on(adapter_setting::ega);
    const char text[] = "ab\0cd-ef";
    const pc_far_size size = sizeof text - 1; // ends with "f", no NUL
    ASSERT_TRUE(pc_dos_allocate_far(size));
    pc_far_write(0, text, static_cast<uint16_t>(size));
    struct scan_case {
        pc_far_size position;
        uint8_t value;
        uint16_t count;
    };
    for (const scan_case& c : {
             scan_case{0, 0, 100},   // the NUL inside
             scan_case{3, 0, 100},   // the block's end, as a NUL
             scan_case{3, 0, 2},     // count reached first
             scan_case{3, '-', 100}, // another byte
             scan_case{3, 'z', 100}, // none: count, past the end too
             scan_case{size, 0, 5},  // at the end
             scan_case{size + 4, 'x', 5},
             scan_case{0, 'a', 0},
         }) {
        uint16_t expected = 0;
        while (expected < c.count && pc_far_get(c.position + expected) != c.value)
            ++expected;
        EXPECT_EQ(pc_far_scan(c.position, c.value, c.count), expected)
            << "from " << c.position << " for " << int{c.value} << ", at most " << c.count;
    }
    dos_memory_reset();
}

bool resident(pc_far_size position)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t at = reinterpret_cast<uintptr_t>(host_far_block + position) / page * page;
    unsigned char in_core = 0;
    return mincore(reinterpret_cast<void*>(at), 1, &in_core) == 0 && (in_core & 1u) != 0;
}

bool kernel_populates()
{
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool works = probe != MAP_FAILED && madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    if (probe != MAP_FAILED)
        munmap(probe, 4096);
    return works;
}

TEST(DosMemory, LargeBlockIsFaultedInAheadOfTheWritesAndNoFurther)
{
    power_on(adapter_setting::ega);
    const pc_far_size size = pc_far_size{256} << 20;
    if (pc_dos_free_far_memory() <= size)
        GTEST_SKIP() << "this machine has less than 256 MiB free";
    if (!kernel_populates())
        GTEST_SKIP() << "this kernel cannot fault pages in on request";
    ASSERT_TRUE(pc_dos_allocate_far(size));
    char piece[1024];
    const pc_far_size written = pc_far_size{3} << 20;
    for (pc_far_size at = 0; at < written; at += sizeof piece) {
        for (size_t i = 0; i < sizeof piece; ++i)
            piece[i] = static_cast<char>('a' + (at / sizeof piece + i) % 26);
        pc_far_write(at, piece, sizeof piece);
    }
    // The helper reaches past the writes...
    const pc_far_size ahead = written + FAULT_AHEAD_REACH - FAULT_AHEAD_STEP;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!resident(ahead) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(resident(ahead));
    // ...and stops short of the rest of the block.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (pc_far_size at = written + FAULT_AHEAD_REACH + FAULT_AHEAD_STEP; at < size; at += FAULT_AHEAD_STEP)
        ASSERT_FALSE(resident(at)) << "faulted in at " << at;
    // The contents are the writes' and zeros.
    for (pc_far_size at = 0; at < written; at += 997)
        ASSERT_EQ(pc_far_get(at), static_cast<uint8_t>('a' + (at / sizeof piece + at % sizeof piece) % 26)) << at;
    for (pc_far_size at = written; at < written + FAULT_AHEAD_REACH; at += 4093)
        ASSERT_EQ(pc_far_get(at), 0u) << at;
    dos_memory_reset(); // stops the helper before the block goes
    EXPECT_FALSE(fault_ahead.helper.joinable());
}

} // namespace