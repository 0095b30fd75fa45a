// The emulated PC inside a fuzzer's own process: powered on afresh for every
// input, with a display that takes its keys from the input and, where the
// program would end the process, unwinds back to the fuzzer instead.
#ifndef TESTS_FUZZ_FUZZ_MACHINE_H
#define TESTS_FUZZ_FUZZ_MACHINE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine.h"

// Thrown where the program ends its process (every way out goes through
// pc_dos_exit or the Ctrl-Break exit).
struct program_ended {
    int status;
};
// Thrown when the program waits for a key the input does not hold.
struct keys_ended {};

// A key of the walk, and how many times the program may ask whether a key
// waits (during automatic paging) before it is there.
struct walk_key {
    uint16_t key;
    uint8_t polls_before;
};

// Powers the machine on with the fuzzers' display. after_command runs at
// every wait for a key and every question whether one waits: the program
// has finished what the previous key asked.
void fuzz_power_on(adapter_setting adapter, uint16_t columns, uint16_t rows, std::vector<walk_key> keys,
                   std::function<void()> after_command = {});

// A key walk from input bytes: each byte picks a key of the keys that have
// commands in either program (and a few without), and how long it waits.
std::vector<walk_key> walk_of(const uint8_t* bytes, size_t count);

// The machine a setup byte chooses: adapter, text screen and zoom level.
struct fuzz_setup {
    adapter_setting adapter;
    uint16_t columns;
    uint16_t rows;
    uint16_t zoom_level;
};
fuzz_setup setup_of(uint8_t byte);

// Arguments from input bytes: NUL bytes separate them; argv[0] is the
// program's name.
struct fuzz_arguments {
    std::vector<std::string> words;
    std::vector<char*> argv;
    fuzz_arguments(const char* program, const uint8_t* bytes, size_t count);
    int argc() const { return static_cast<int>(words.size()); }
};

// Stops the process with a message when a check fails; the fuzzer records
// the input as a crash.
[[noreturn]] void fuzz_fault(const std::string& what);

#endif
