// Keys by name, as the headless key script and the presenters give them,
// turned into the BIOS key words (AH scan code, AL character) of a US
// keyboard.
#ifndef PC_HOST_KEY_NAMES_H
#define PC_HOST_KEY_NAMES_H

#include <cstdint>
#include <string_view>

enum : uint16_t {
    KEY_ESC = 0x011B,
    KEY_ENTER = 0x1C0D,
    KEY_TAB = 0x0F09,
    KEY_SHIFT_TAB = 0x0F00,
    KEY_SPACE = 0x3920,
    KEY_BACKSPACE = 0x0E08,
    KEY_F1 = 0x3B00, // F1-F10: 3B00h-4400h
    KEY_F12 = 0x8600,
    KEY_UP = 0x4800,
    KEY_DOWN = 0x5000,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_PGUP = 0x4900,
    KEY_PGDN = 0x5100,
    KEY_HOME = 0x4700,
    KEY_END = 0x4F00,
    KEY_INSERT = 0x5200,
    KEY_DELETE = 0x5300,
    KEY_CTRL_BREAK = 0x0000,
};

// The scan code of the key that types this ASCII character, 0 if none.
uint8_t scan_code_of(char c);
// The key word of a printable character (20h-7Eh), 0 if none.
uint16_t key_of_character(char c);
// The key word of Alt with a letter, 0 if not a letter.
uint16_t key_of_alt_letter(char letter);
// The key word of Ctrl with a letter (the letter's scan code, the control
// character 01h-1Ah), 0 if not a letter.
uint16_t key_of_ctrl_letter(char letter);
// The key word of a typed character: printable ASCII with its key's scan
// code; a character of the code page above 7Fh as its code alone (typed
// with Alt and the keypad, it has no scan code); 0 for any other.
uint16_t key_of_typed_character(char32_t c);
// A key name of the script: Esc, Enter, Tab, ShiftTab, Space, Backspace,
// F1-F10, F12, Up, Down, Left, Right, PgUp, PgDn, Home, End, CtrlBreak, AltX, a
// single printable character, or 0xSSCC.
bool parse_key_name(std::string_view name, uint16_t& key);

#endif
