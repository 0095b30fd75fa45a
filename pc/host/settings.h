// The host's settings: every BIGPRINT_* environment variable, read once at
// power-on from the one table in settings.cpp, and handed to what needs it
// (the machine's reset maps them to the devices; each presenter takes its
// own).
//
// Adding a setting: a field here, and one row in the table in settings.cpp
// (its variable, the values it accepts, its default, where the value goes).
// The error for a bad value is made from the row.
#ifndef PC_HOST_SETTINGS_H
#define PC_HOST_SETTINGS_H

#include <cstdint>
#include <string>
#include <vector>

#include "shown_value.h"
#include "video/display_adapter.h"

// BIGPRINT_ADAPTER names the adapter kinds in their order.
using adapter_setting = display_adapter;
enum class display_setting {
    terminal,
    window,
    headless,
    automatic, // not set: the terminal the program was started from, else headless
};
enum class scaling_setting { crisp, smooth };

// How pictures reach the terminal.
enum class picture_pixels {
    symbols,   // Unicode block symbols in colour: every terminal with the colours
    sixel,     // DEC sixel graphics
    kitty,     // the kitty graphics protocol
    automatic, // not set: what the terminal is known to show
};

// The block symbols pictures in the terminal are drawn with. Sextants give
// finer pictures but few fonts have them; a terminal without them shows
// their cells as scattered bars or boxes.
enum class picture_symbols {
    quadrants, // half blocks and quadrants: the block elements common terminal fonts have
    sextants,  // those and the sextants of the legacy computing symbols
    automatic, // not set: sextants only where the terminal is known to draw them itself
};

// How the text attributes' colours are shown: the PC's own colours, or a
// scheme for readers who need more contrast.
enum class colour_scheme_kind {
    pc,            // the PC's own colours
    high_contrast, // every colour at 7:1 or more on its ground
    inverse,       // dark letters on a light ground
    pair,          // every colour class in one foreground/background pair
};

struct colour_scheme {
    colour_scheme_kind kind = colour_scheme_kind::pc;
    uint8_t pair_foreground = 7; // RGBI colour number, pair only
    uint8_t pair_background = 0; // RGBI colour number, pair only
};

// When the screen is read aloud.
enum class speech_setting {
    key,       // F12 speaks the screen
    automatic, // every new screen, when the program waits; F12 too
    off,
};

// How the text files a program reads are handed to it.
enum class text_setting {
    automatic, // a file that is valid UTF-8 as code page 437, any other byte for byte
    utf8,      // every file as UTF-8, in code page 437
    cp437,     // every file byte for byte, as DOS reads it
};

// One key of the headless display's script.
struct scripted_key {
    uint16_t key = 0;     // BIOS key word
    uint64_t wait_ms = 0; // virtual time after the previous key was taken
};

// The values come from the table (default_settings); the comments name the
// variables.
struct host_settings {
    adapter_setting adapter{};            // BIGPRINT_ADAPTER
    uint16_t columns = 0;                 // BIGPRINT_SCREEN: text columns at start
    uint16_t rows = 0;                    // BIGPRINT_SCREEN: text rows at start
    display_setting display{};            // BIGPRINT_DISPLAY
    colour_scheme colours;                // BIGPRINT_COLOURS
    scaling_setting scaling{};            // BIGPRINT_SCALING (window)
    picture_pixels pictures{};            // BIGPRINT_PICTURES (terminal)
    picture_symbols symbols{};            // BIGPRINT_SYMBOLS (terminal)
    std::vector<scripted_key> keys;       // BIGPRINT_KEYS (headless)
    std::string dump_directory;           // BIGPRINT_DUMP (headless); empty: no dumps
    speech_setting speech{};              // BIGPRINT_SPEECH
    uint16_t speech_rate = 0;             // BIGPRINT_SPEECH_RATE: words a minute; 0: the voice's own
    text_setting text{};                  // BIGPRINT_TEXT
};

// Every setting at its default.
host_settings default_settings();

// Reads every setting from an environment (as environ: NAME=value strings
// ending in a null pointer); unset and empty variables keep their defaults.
// On a bad value false with one line naming the variable and the values it
// accepts.
bool read_settings(char** envp, host_settings& settings, std::string& error);

// One variable's value into settings, as read_settings would take it.
bool parse_setting(const char* variable, const char* value, host_settings& settings, std::string& error);

// BIGPRINT_COLOURS alone: pc | high-contrast | inverse | FG-on-BG (two of
// the 16 colour names, e.g. yellow-on-black).
bool parse_colour_scheme(const char* value, colour_scheme& out, std::string& error);

const char* adapter_name(adapter_setting adapter); // as BIGPRINT_ADAPTER names it

// Every setting in words, in the table's order: its variable, the values it
// accepts (as the error for a bad value names them) and its default (empty
// where the setting has none, or one that depends on the machine).
struct setting_summary {
    std::string variable;
    std::string accepted;
    std::string default_value;
};
std::vector<setting_summary> settings_summary();

#endif
