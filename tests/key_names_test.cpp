// Keys as the BIOS gives them: the words the presenters and the headless
// key script make of what was typed.
#include <gtest/gtest.h>

#include "bios/key_names.h"

namespace {

// Each case pairs the key word a call returned with the word expected; what labels a failure, and
// an expected word of 0 means the call found no key for its input.
struct key_case {
    const char* what;
    uint16_t got;
    uint16_t word;
};

TEST(KeyNames, TypedCharactersCtrlLettersAndNamedKeys)
{
    // One variable takes every parse through the comma operator; because the cases run in order, a
    // parse that wrote nothing would leave the earlier case's word behind.
    uint16_t named = 0xFFFF;
    const key_case cases[] = {
        {"a", key_of_typed_character(U'a'), 0x1E61},
        {"Z", key_of_typed_character(U'Z'), 0x2C5A},
        {"~", key_of_typed_character(U'~'), 0x297E},
        {"e acute: its code, no scan code", key_of_typed_character(U'\u00E9'), 0x0082},
        {"a smiley is a control code", key_of_typed_character(U'\u263A'), 0},
        {"no such character", key_of_typed_character(U'\u20AC'), 0},
        {"a control character", key_of_typed_character(U'\x01'), 0},
        {"Ctrl+C", key_of_ctrl_letter('c'), 0x2E03},
        {"Ctrl+S", key_of_ctrl_letter('S'), 0x1F13},
        {"Ctrl+1", key_of_ctrl_letter('1'), 0},
        {"Alt+X", key_of_alt_letter('x'), 0x2D00},
        {"F10", (parse_key_name("F10", named), named), 0x4400},
        {"CtrlBreak", (parse_key_name("CtrlBreak", named), named), 0x0000},
        {"0x5200", (parse_key_name("0x5200", named), named), KEY_INSERT},
    };
    for (const key_case& c : cases)
        EXPECT_EQ(c.got, c.word) << c.what;
    // parse_key_name returns false on each of these names, including the empty one; what it leaves
    // in named is not checked.
    for (const char* bad : {"F11", "F0", "Ctrl", "Alt1", "0x12", ""})
        EXPECT_FALSE(parse_key_name(bad, named)) << bad;
}

} // namespace
