// The speaker: timer channel 2 in square-wave mode gives the tone, and
// port 61h bit 0 (timer 2 gate) and bit 1 (speaker data) connect it.
#include "pc.h"

namespace {
enum : uint32_t {
    PIT_INPUT_HZ = 1193182,
};
enum : uint8_t {
    PIT_CHANNEL2_SQUARE_WAVE = 0xB6, // channel 2, low then high byte, mode 3, binary
    PPI_TIMER2_GATE = 0x01,
    PPI_SPEAKER_DATA = 0x02,
};
}

void pc_speaker_on(uint16_t hertz)
{
    uint32_t divisor = hertz == 0 ? 0xFFFFu : PIT_INPUT_HZ / hertz;
    if (divisor > 0xFFFFu)
        divisor = 0xFFFFu;
    if (divisor == 0)
        divisor = 1;
    pc_port_out(PIT_MODE_PORT, PIT_CHANNEL2_SQUARE_WAVE);
    pc_port_out(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor & 0xFFu));
    pc_port_out(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor >> 8));
    pc_port_out(PPI_PORT_B, static_cast<uint8_t>(pc_port_in(PPI_PORT_B) | PPI_TIMER2_GATE | PPI_SPEAKER_DATA));
}

void pc_speaker_off()
{
    pc_port_out(PPI_PORT_B, static_cast<uint8_t>(pc_port_in(PPI_PORT_B) & ~(PPI_TIMER2_GATE | PPI_SPEAKER_DATA)));
}
