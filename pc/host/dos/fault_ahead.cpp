// The helper thread that faults the far block in ahead of the writes.
#include "dos/fault_ahead.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

fault_ahead_state fault_ahead;

namespace {
void fault_in(uint8_t* block, uint64_t mapped)
{
    uint64_t done = 0;
    while (done < mapped) {
        // written first: a stop stores it last, so seeing the stop's value
        // means seeing the stop too.
        const uint64_t written = fault_ahead.written.load(std::memory_order_acquire);
        if (fault_ahead.stopping.load(std::memory_order_acquire))
            return;
        if (done >= FAULT_AHEAD_REACH && done - FAULT_AHEAD_REACH >= written) {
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
    fault_ahead.written.store(0);
    fault_ahead.announced_step = 0;
    fault_ahead.stopping.store(false);
    // Signals stay with the program's own thread, which acts on them.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        fault_ahead.helper = std::thread(fault_in, block, mapped);
    } catch (const std::system_error&) {
        // No thread to be had (a process or memory limit): the program's
        // writes fault the pages in themselves.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void fault_ahead_stop()
{
    if (!fault_ahead.helper.joinable())
        return;
    fault_ahead.stopping.store(true, std::memory_order_release);
    fault_ahead.written.store(UINT64_MAX, std::memory_order_release); // wakes a waiting helper
    fault_ahead.written.notify_one();
    fault_ahead.helper.join();
}
