// Faulting in the far block ahead of the program's writes.
//
// A fresh anonymous page costs the kernel a fault and a page of zeros the
// first time it is written; on a large block that is most of the time a
// load takes. A helper thread asks the kernel to fault the block in
// (MADV_POPULATE_WRITE) a little ahead of where the program writes, so the
// two run side by side on a machine with more than one processor. It never
// reads or writes the block itself, so the contents are the program's alone,
// and it goes no further than FAULT_AHEAD_REACH and one step past the last
// write, so a text that ends early leaves the rest of the block untouched.
#ifndef PC_HOST_FAULT_AHEAD_H
#define PC_HOST_FAULT_AHEAD_H

#include <atomic>
#include <cstdint>
#include <thread>

enum : uint64_t {
    FAULT_AHEAD_SMALLEST = 16u << 20, // smaller blocks fault in quickly enough
    FAULT_AHEAD_STEP = 2u << 20,      // bytes faulted in per request
    FAULT_AHEAD_REACH = 32u << 20,    // how far past the last write it may go
};

struct fault_ahead_state {
    std::thread helper;                  // joinable while it runs
    std::atomic<uint64_t> written{0};    // end of the writes announced so far
    std::atomic<bool> stopping{false};   // set before the helper is woken to end
    uint64_t announced_step = 0;         // program side: written / FAULT_AHEAD_STEP last announced
};
extern fault_ahead_state fault_ahead;

// Starts the helper on a freshly mapped block (nothing for a small one).
void fault_ahead_start(uint8_t* block, uint64_t mapped);

// The program has written the block up to end; cheap unless end enters a
// new step.
inline void fault_ahead_written(uint64_t end)
{
    if (end / FAULT_AHEAD_STEP != fault_ahead.announced_step) {
        fault_ahead.announced_step = end / FAULT_AHEAD_STEP;
        fault_ahead.written.store(end, std::memory_order_release);
        fault_ahead.written.notify_one();
    }
}

// Stops and joins the helper; the block may then be unmapped.
void fault_ahead_stop();

#endif
