// The PC speaker, driven by timer channel 2.
#ifndef PC_HOST_SPEAKER_H
#define PC_HOST_SPEAKER_H

#include <cstdint>

struct speaker_state {
    bool sounding = false; // timer 2 gated onto the speaker
    uint16_t hertz = 0;    // tone of the last sound
    uint32_t beeps = 0;    // tones started since power-on
};
extern speaker_state speaker;

void speaker_reset();

#endif
