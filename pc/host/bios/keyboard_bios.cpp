/*
 * Keeps a 16-slot ring of key words that the presenter fills through keyboard_bios_push and the
 * program drains through pc_key_wait and pc_key_waiting. One slot always stays free, so head equal
 * to tail means empty and at most 15 keys wait. A resident hook sees each key first and may
 * swallow it.
 */
#include "bios/keyboard_bios.h"

#include "board/speaker.h"
#include "busy.h"
#include "pc.h"
#include "presenter.h"
#include "resident.h"

enum : uint16_t {
    FULL_BUFFER_HERTZ = 880, // the beep for a key dropped on a full buffer
};

keyboard_bios_state keyboard_bios;

namespace {
constexpr uint8_t SLOTS = 16;
bool empty() { return keyboard_bios.head == keyboard_bios.tail; }
uint16_t take()
{
    const uint16_t key = keyboard_bios.buffer[keyboard_bios.head];
    keyboard_bios.head = static_cast<uint8_t>((keyboard_bios.head + 1) % SLOTS);
    return key;
}
} // namespace

void keyboard_bios_reset() { keyboard_bios = keyboard_bios_state{}; }

void keyboard_bios_push(uint16_t key)
{
    if (resident.key != nullptr && resident.key(key))
        return; // the resident's own key: the program never sees it
    const uint8_t next = static_cast<uint8_t>((keyboard_bios.tail + 1) % SLOTS);
    if (next == keyboard_bios.head) {
        // Buffer full: the BIOS beeps and drops the key.
        ++keyboard_bios.dropped;
        // Only a silent speaker is pulsed, so the beep never cuts off a tone the program is
        // playing.
        if (!speaker.sounding) {
            pc_speaker_on(FULL_BUFFER_HERTZ);
            pc_speaker_off();
        }
        return;
    }
    keyboard_bios.buffer[keyboard_bios.tail] = key;
    keyboard_bios.tail = next;
}

void keyboard_bios_break()
{
    // Pending keys are discarded before the 0000h word is stored, and that word still passes the
    // resident hook.
    keyboard_bios.head = keyboard_bios.tail = 0;
    keyboard_bios_push(0x0000);
    if (keyboard_bios.ctrl_break_vector != nullptr)
        keyboard_bios.ctrl_break_vector();
}

bool keyboard_bios_empty() { return empty(); }
bool keyboard_bios_has_room() { return (keyboard_bios.tail + 1) % SLOTS != keyboard_bios.head; }

uint16_t pc_key_wait()
{
    if (empty()) {
        ++keyboard_bios.waits;
        if (resident.waits_for_key != nullptr)
            resident.waits_for_key();
        current_presenter().present();
        while (empty())
            current_presenter().wait_key();
        // Resets the busy schedule so the work after this wait starts with a full frame of its
        // own.
        host_busy_rested();
    }
    return take();
}

bool pc_key_waiting()
{
    if (empty())
        current_presenter().poll_keys();
    return !empty();
}
