// A program of the host that stays resident beside the emulated PC's
// program, the way a driver on DOS hooks the keyboard and the timer: it sees
// each key as it arrives, before the BIOS buffer, each wait for a key and
// each pause. The
// speech of the screen is one (speech/speech.h); with no hooks set the
// machine runs as it always has.
#ifndef PC_HOST_RESIDENT_H
#define PC_HOST_RESIDENT_H

#include <cstdint>

struct resident_hooks {
    // A key arrives; true when it is the resident's own key, which the
    // program then never sees.
    bool (*key)(uint16_t key) = nullptr;
    // The program is about to wait for a key (its screen is complete).
    void (*waits_for_key)() = nullptr;
    // The program pauses with the speaker silent: the resident makes the
    // pause (machine_pause) and may hold the program until it is done, as
    // long as no key arrives.
    void (*pause)(uint16_t milliseconds) = nullptr;
};
extern resident_hooks resident;

// The plain pause: the presenter waits and the machine clock moves on.
void machine_pause(uint16_t milliseconds);

#endif
