// The helper thread that faults the far block in ahead of the writes.
#include "fault_ahead.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

fault_ahead_state fault_ahead;

namespace {
void fault_in(uint8_t* block, uint64_t mapped)
{
    uint64_t done = 0;
    while (done < mapped && !fault_ahead.stopping.load(std::memory_order_acquire)) {
        const uint64_t written = fault_ahead.written.load(std::memory_order_acquire);
        if (done >= written + FAULT_AHEAD_REACH) {
            fault_ahead.written.wait(written, std::memory_order_acquire);
            continue;
        }
        const uint64_t step = std::min<uint64_t>(FAULT_AHEAD_STEP, mapped - done);
        // Fails on kernels without the request (before 5.14) or when memory
        // runs out: the program's own writes then fault the pages in.
        if (madvise(block + done, step, MADV_POPULATE_WRITE) != 0)
            return;
        done += step;
    }
}
} // namespace

void fault_ahead_start(uint8_t* block, uint64_t mapped)
{
    fault_ahead_stop();
    if (mapped < FAULT_AHEAD_SMALLEST)
        return;
    static const bool stop_at_exit = std::atexit(fault_ahead_stop) == 0;
    if (!stop_at_exit)
        return; // a thread still running at exit would end the process badly
    fault_ahead.block = block;
    fault_ahead.mapped = mapped;
    fault_ahead.written.store(0);
    fault_ahead.announced_step = 0;
    fault_ahead.stopping.store(false);
    fault_ahead.helper = std::thread(fault_in, block, mapped);
}

void fault_ahead_stop()
{
    if (!fault_ahead.helper.joinable())
        return;
    fault_ahead.stopping.store(true, std::memory_order_release);
    fault_ahead.written.store(UINT64_MAX, std::memory_order_release); // wakes a waiting helper
    fault_ahead.written.notify_one();
    fault_ahead.helper.join();
    fault_ahead.block = nullptr;
    fault_ahead.mapped = 0;
}
