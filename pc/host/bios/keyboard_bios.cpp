#include "bios/keyboard_bios.h"

#include "pc.h"
#include "presenter.h"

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
    const uint8_t next = static_cast<uint8_t>((keyboard_bios.tail + 1) % SLOTS);
    if (next == keyboard_bios.head)
        return; // buffer full: the BIOS beeps and drops the key
    keyboard_bios.buffer[keyboard_bios.tail] = key;
    keyboard_bios.tail = next;
}

void keyboard_bios_break()
{
    keyboard_bios.head = keyboard_bios.tail = 0;
    keyboard_bios_push(0x0000);
}

uint16_t pc_key_wait()
{
    if (empty()) {
        ++keyboard_bios.waits;
        current_presenter().present();
        keyboard_bios_push(current_presenter().wait_key());
    }
    return take();
}

bool pc_key_waiting()
{
    if (empty()) {
        uint16_t key = 0;
        if (current_presenter().poll_key(key))
            keyboard_bios_push(key);
    }
    return !empty();
}
