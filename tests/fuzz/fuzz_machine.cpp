/*
 * Supplies the fuzzers' machine. fuzz_presenter stands in for the display: it hands out the walk's
 * keys one at a time through keyboard_bios_push, turns finish into a program_ended exception, and
 * throws keys_ended once the keys run out; delay and tone do nothing. walk_of, setup_of and
 * fuzz_arguments decode the input bytes into keys, a machine setup and an argv. fuzz_power_on
 * installs the presenter before it resets the machine.
 */
#include "fuzz_machine.h"

#include <cstdio>
#include <cstdlib>

#include "bios/key_names.h"
#include "bios/keyboard_bios.h"
#include "presenter.h"

namespace {

class fuzz_presenter final : public presenter {
public:
    fuzz_presenter(std::vector<walk_key> keys, std::function<void()> after_command)
        : keys_(std::move(keys)), after_command_(std::move(after_command))
    {
    }

    void present() override {}

    // after_command runs before the next key is pushed, so a check sees the state left by the
    // previous command; on the first wait, it sees the state before any key.
    void wait_key() override
    {
        if (after_command_)
            after_command_();
        if (next_ == keys_.size())
            throw keys_ended{};
        keyboard_bios_push(keys_[next_++].key);
    }

    void poll_keys() override
    {
        if (after_command_)
            after_command_();
        if (next_ == keys_.size())
            throw keys_ended{};
        // Taken by reference: each empty poll uses up one of the key's polls_before, so a key with
        // a count of 2 arrives on the third poll.
        walk_key& k = keys_[next_];
        if (k.polls_before != 0) {
            --k.polls_before;
            return;
        }
        keyboard_bios_push(k.key);
        ++next_;
    }

    void delay(uint16_t) override {}
    void tone(bool, uint16_t) override {}
    // The status is thrown so that the harness can catch it and check it.
    void finish(int status) override { throw program_ended{status}; }

private:
    std::vector<walk_key> keys_;
    size_t next_ = 0;
    std::function<void()> after_command_;
};

// Keys with commands in the viewer or the lister, and some without.
const uint16_t walk_keys[] = {
    KEY_UP,    KEY_DOWN,          KEY_PGUP,          KEY_PGDN,          KEY_HOME,          KEY_END,
    KEY_LEFT,  KEY_RIGHT,         KEY_TAB,           KEY_SHIFT_TAB,     KEY_F1,            KEY_F1 + 0x100,
    KEY_F1 + 0x200, KEY_F1 + 0x300, KEY_F1 + 0x400, KEY_F1 + 0x500,  KEY_F1 + 0x600,    KEY_F1 + 0x700,
    KEY_F1 + 0x900,
    KEY_ENTER, KEY_SPACE,         0x1E61, // a
    KEY_ESC,
};
// There are 23 keys in walk_keys, with Esc last; walk_of chooses only among the first 22.
constexpr unsigned walk_key_count = sizeof walk_keys / sizeof walk_keys[0];

} // namespace

void fuzz_power_on(adapter_setting adapter, uint16_t columns, uint16_t rows, std::vector<walk_key> keys,
                   std::function<void()> after_command)
{
    host_settings settings = default_settings();
    settings.adapter = adapter;
    settings.columns = columns;
    settings.rows = rows;
    set_presenter(std::make_unique<fuzz_presenter>(std::move(keys), std::move(after_command)));
    machine_reset(settings);
}

std::vector<walk_key> walk_of(const uint8_t* bytes, size_t count)
{
    std::vector<walk_key> keys;
    for (size_t i = 0; i < count; ++i) {
        // Esc, which ends the walk early, comes up once in 256.
        if (bytes[i] == 0xFF) {
            keys.push_back({KEY_ESC, 0});
            continue;
        }
        // Byte 50 picks index 50 % 22 = 6 (KEY_LEFT), with 50 / 22 % 4 = 2 empty polls; byte 254
        // picks index 12 (KEY_F1 + 0x200), with 3 empty polls.
        const unsigned pick = bytes[i] % (walk_key_count - 1);
        keys.push_back({walk_keys[pick], static_cast<uint8_t>(bytes[i] / (walk_key_count - 1) % 4)});
    }
    return keys;
}

fuzz_setup setup_of(uint8_t byte)
{
    static const adapter_setting adapters[] = {adapter_setting::mda, adapter_setting::hercules,
                                               adapter_setting::cga, adapter_setting::ega,
                                               adapter_setting::ega_mono, adapter_setting::ega_enhanced};
    static const uint16_t screens[][2] = {{80, 25}, {40, 25}, {80, 43}, {80, 50}};
    fuzz_setup s;
    // Byte 100 gives adapter 100 % 6 = 4 (ega_mono), screen 100 / 6 % 4 = 0 (80x25) and zoom 100 /
    // 24 % 5 = 4. Byte 255 gives ega at 80x43 with zoom 0.
    s.adapter = adapters[byte % 6];
    s.columns = screens[byte / 6 % 4][0];
    s.rows = screens[byte / 6 % 4][1];
    s.zoom_level = static_cast<uint16_t>(byte / 24 % 5);
    return s;
}

fuzz_arguments::fuzz_arguments(const char* program, const uint8_t* bytes, size_t count)
{
    words.emplace_back(program);
    std::string word;
    for (size_t i = 0; i < count; ++i) {
        // Each NUL ends a word, so two NULs in a row give an empty argument.
        if (bytes[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(bytes[i]);
        }
    }
    // The last word is pushed even if it is empty, so "a\0" gives "a" and "". When there are no
    // bytes, argv holds only the program's name.
    if (count != 0)
        words.push_back(word);
    // The pointers are taken only after words stops growing, because a reallocation could move the
    // strings' buffers.
    for (std::string& w : words)
        argv.push_back(w.data());
    // argv ends with a null pointer, as it does in main.
    argv.push_back(nullptr);
}

void fuzz_fault(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
