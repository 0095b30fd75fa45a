// The BIOS keyboard service, INT 16h, and its type-ahead buffer. Keys come
// from the presenter: the script of the headless display, the terminal or
// the window.
#ifndef PC_HOST_KEYBOARD_BIOS_H
#define PC_HOST_KEYBOARD_BIOS_H

#include <cstdint>

struct keyboard_bios_state {
    uint16_t buffer[16] = {}; // key words (AH scan code, AL character), a ring
    uint8_t head = 0;         // next key to take
    uint8_t tail = 0;         // next free slot
    uint32_t waits = 0;       // AH=00h calls that found the buffer empty
    uint32_t dropped = 0;     // keys dropped on a full buffer
    void (*ctrl_break_vector)() = nullptr; // INT 1Bh, called on Ctrl-Break (DOS sets its break flag)
};
extern keyboard_bios_state keyboard_bios;

void keyboard_bios_reset();
void keyboard_bios_push(uint16_t key); // a key arrives; dropped with a beep when the buffer is full
bool keyboard_bios_empty();
bool keyboard_bios_has_room();
// Ctrl-Break, from every presenter and the headless script's CtrlBreak:
// the buffer is emptied, 0000h stored and INT 1Bh called.
void keyboard_bios_break();

#endif
