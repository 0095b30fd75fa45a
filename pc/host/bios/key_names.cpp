/*
 * Turns key names and typed characters into BIOS key words, AH the scan code and AL the character,
 * by looking characters up in rows of the US keyboard whose scan codes rise by one along each row.
 * parse_key_name tries the fixed names first, then function keys, Alt with a letter, a raw hex
 * word and a single character, so a name that matches an earlier form never reaches a later one.
 */
#include "bios/key_names.h"

#include <cctype>
#include <cstring>
#include <string>

#include "video/cp437.h"

namespace {

// Scan codes of the US keyboard, unshifted and shifted characters alike.
struct character_scan {
    const char* characters;
    uint8_t first_scan;
};
// Each unshifted row is followed by its shifted twin with the same first scan code, since Shift
// does not change the key.
const character_scan rows_of_keys[] = {
    {"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02}, {"qwertyuiop[]", 0x10}, {"QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E}, {"zxcvbnm,./", 0x2C},   {"ZXCVBNM<>?", 0x2C},
};

struct named_key {
    const char* name;
    uint16_t key;
};
const named_key named_keys[] = {
    {"Esc", KEY_ESC},     {"Enter", KEY_ENTER}, {"Tab", KEY_TAB},   {"ShiftTab", KEY_SHIFT_TAB},
    {"Space", KEY_SPACE}, {"Backspace", KEY_BACKSPACE},             {"Up", KEY_UP},
    {"Down", KEY_DOWN},   {"Left", KEY_LEFT},   {"Right", KEY_RIGHT}, {"PgUp", KEY_PGUP},
    {"PgDn", KEY_PGDN},   {"Home", KEY_HOME},   {"End", KEY_END},   {"CtrlBreak", KEY_CTRL_BREAK},
};

} // namespace

uint8_t scan_code_of(char c)
{
    if (c == ' ')
        return 0x39;
    if (c == '\\' || c == '|')
        return 0x2B;
    for (const auto& row : rows_of_keys) {
        // strchr would find the terminator when asked for a null character and give a scan past
        // the row's end, so that character is never looked up.
        const char* at = c != '\0' ? std::strchr(row.characters, c) : nullptr;
        if (at != nullptr)
            return static_cast<uint8_t>(row.first_scan + (at - row.characters));
    }
    return 0;
}

uint16_t key_of_character(char c)
{
    const uint8_t scan = scan_code_of(c);
    if (scan == 0)
        return 0;
    return static_cast<uint16_t>((scan << 8) | static_cast<uint8_t>(c));
}

uint16_t key_of_alt_letter(char letter)
{
    if (!std::isalpha(static_cast<unsigned char>(letter)))
        return 0;
    return static_cast<uint16_t>(scan_code_of(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) << 8);
}

uint16_t key_of_ctrl_letter(char letter)
{
    if (!std::isalpha(static_cast<unsigned char>(letter)))
        return 0;
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // Ctrl with c gives scan code 2Eh and control character 03h, the word 2E03h.
    return static_cast<uint16_t>((scan_code_of(lower) << 8) | (lower - 'a' + 1));
}

uint16_t key_of_typed_character(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return key_of_character(static_cast<char>(c));
    const int code = cp437_from_unicode(c);
    // A character above the ASCII range comes back with AH 0 and the code page byte in AL; a
    // result below 80h gives 0.
    return code >= 0x80 ? static_cast<uint16_t>(code) : 0;
}

bool parse_key_name(std::string_view name, uint16_t& key)
{
    for (const auto& k : named_keys) {
        if (name == k.name) {
            key = k.key;
            return true;
        }
    }
    if (name.size() >= 2 && name[0] == 'F' && name.size() <= 3) {
        const std::string digits(name.substr(1));
        if (digits.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 10) {
                // F1-F10 step by 100h: F3 gives 3B00h + 2 × 100h = 3D00h. F11 falls through and is
                // refused.
                key = static_cast<uint16_t>(KEY_F1 + (n - 1) * 0x100);
                return true;
            }
            if (n == 12) {
                key = KEY_F12;
                return true;
            }
        }
    }
    if (name.size() == 4 && name.substr(0, 3) == "Alt") {
        key = key_of_alt_letter(name[3]);
        return key != 0;
    }
    if (name.size() == 6 && name.substr(0, 2) == "0x") {
        const std::string hex(name.substr(2));
        if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            key = static_cast<uint16_t>(std::stoul(hex, nullptr, 16));
            return true;
        }
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
        key = key_of_character(name[0]);
        return key != 0;
    }
    return false;
}
