/*
 * Reads the program's settings from BIGPRINT_* environment variables through one table. Each row
 * names its values in enum order, may add a parser for other values, and gives a default.
 * Defaults, parsing, the summary of accepted values and the adapter names all come from the same
 * rows. read_settings starts from the defaults, applies every row's variable from envp, and then
 * rejects a screen size the adapter cannot show.
 */
#include "settings.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "bios/key_names.h"
#include "video/rgbi.h"

namespace {

// One BIGPRINT_* variable. Its value is one of the named values, or (where
// parse is given) anything parse accepts.
struct setting_row {
    const char* variable;
    std::vector<const char*> values; // the named values, in the order of the setting's enum
    std::string other_values;        // what else is accepted, in words; empty: the named values only
    // A value taken when the variable is unset or empty; nullptr: the
    // setting's own "not set" (the enum's value after the named ones, or
    // nothing for free values).
    const char* default_value;
    // The index is the position in values, and nth turns it into the enum, so values must list the
    // enum's members in their order.
    void (*choose)(host_settings& s, size_t value);                          // a named value, by its index
    bool (*parse)(host_settings& s, const std::string& value, std::string& wrong); // another value; false with what is wrong
};

template <typename E>
E nth(size_t value)
{
    return static_cast<E>(value);
}

bool parse_colours(host_settings& s, const std::string& value, std::string& wrong);
bool parse_keys(host_settings& s, const std::string& value, std::string& wrong);
bool parse_speech_rate(host_settings& s, const std::string& value, std::string& wrong);

// The 16 colour names joined by single blanks, for the help text of BIGPRINT_COLOURS.
std::string colour_names()
{
    std::string all;
    for (uint8_t i = 0; i < RGBI_COLOURS; ++i)
        all += std::string(all.empty() ? "" : " ") + rgbi_colour_name(i);
    return all;
}

// The table.
const std::vector<setting_row>& table()
{
    // Rows are applied in this order. With no default, apply_default passes values.size() to
    // choose, the enum value after the named ones; rows with neither choose nor a default leave
    // host_settings' own initial value.
    static const std::vector<setting_row> table_rows = {
        {"BIGPRINT_ADAPTER", {"mda", "hercules", "cga", "ega", "ega_mono", "ega_enhanced"}, "", "ega",
         [](host_settings& s, size_t v) { s.adapter = nth<adapter_setting>(v); }, nullptr},
        {"BIGPRINT_SCREEN", {"80x25", "40x25", "80x43", "80x50"}, "", "80x25",
         [](host_settings& s, size_t v) {
             // Indexed like the named values: 80x43 is index 2, giving 80 columns and 43 rows.
             const uint16_t columns[] = {80, 40, 80, 80}, rows[] = {25, 25, 43, 50};
             s.columns = columns[v];
             s.rows = rows[v];
         },
         nullptr},
        {"BIGPRINT_DISPLAY", {"terminal", "window", "headless"}, "", nullptr,
         [](host_settings& s, size_t v) { s.display = nth<display_setting>(v); }, nullptr},
        {"BIGPRINT_COLOURS", {"pc", "high-contrast", "inverse"},
         "FG-on-BG (e.g. yellow-on-black) with two of the colours " + colour_names(), "pc",
         [](host_settings& s, size_t v) { s.colours = colour_scheme{nth<colour_scheme_kind>(v)}; }, parse_colours},
        {"BIGPRINT_SCALING", {"crisp", "smooth"}, "", "crisp",
         [](host_settings& s, size_t v) { s.scaling = nth<scaling_setting>(v); }, nullptr},
        {"BIGPRINT_PICTURES", {"symbols", "sixel", "kitty"}, "", nullptr,
         [](host_settings& s, size_t v) { s.pictures = nth<picture_pixels>(v); }, nullptr},
        {"BIGPRINT_SYMBOLS", {"quadrants", "sextants"}, "", nullptr,
         [](host_settings& s, size_t v) { s.symbols = nth<picture_symbols>(v); }, nullptr},
        {"BIGPRINT_KEYS", {},
         "key names separated by blanks: Esc Enter Tab ShiftTab Space Backspace F1-F10 F12 Up Down Left Right PgUp "
         "PgDn Home End CtrlBreak AltX, a printable character, 0xSSCC, and wait:MS before a key",
         nullptr, nullptr, parse_keys},
        {"BIGPRINT_DUMP", {}, "a directory for the screen dumps", nullptr, nullptr,
         [](host_settings& s, const std::string& value, std::string&) {
             s.dump_directory = value;
             return true;
         }},
        {"BIGPRINT_SPEECH", {"key", "auto", "off"}, "", "key",
         [](host_settings& s, size_t v) { s.speech = nth<speech_setting>(v); }, nullptr},
        {"BIGPRINT_SPEECH_RATE", {}, "words a minute from 80 to 450", nullptr, nullptr, parse_speech_rate},
        {"BIGPRINT_TEXT", {"auto", "utf-8", "cp437"}, "", "auto",
         [](host_settings& s, size_t v) { s.text = nth<text_setting>(v); }, nullptr},
    };
    return table_rows;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool colour_by_name(std::string name, uint8_t& colour)
{
    // Only the first "gray" becomes "grey", so both spellings name the same colour.
    if (const size_t gray = name.find("gray"); gray != std::string::npos)
        name.replace(gray, 4, "grey");
    for (uint8_t i = 0; i < RGBI_COLOURS; ++i) {
        if (name == rgbi_colour_name(i)) {
            colour = i;
            return true;
        }
    }
    return false;
}

// FG-on-BG, in either case.
bool parse_colours(host_settings& s, const std::string& value, std::string& wrong)
{
    const std::string v = lower(value);
    const size_t on = v.find("-on-");
    uint8_t fg = 0, bg = 0;
    // A value with no "-on-" or with an unknown colour fails with wrong left empty, so the caller
    // reports only the accepted values; "yellow-on-black" gives the pair yellow on black.
    if (on == std::string::npos || !colour_by_name(v.substr(0, on), fg) || !colour_by_name(v.substr(on + 4), bg))
        return false;
    if (fg == bg) {
        wrong = "the letters would be invisible: name two different colours";
        return false;
    }
    s.colours = colour_scheme{colour_scheme_kind::pair, fg, bg};
    return true;
}

bool parse_keys(host_settings& s, const std::string& value, std::string& wrong)
{
    // The list is cleared first, so a value that fails part-way leaves the keys read before the
    // bad word.
    s.keys.clear();
    std::istringstream words(value);
    std::string word;
    uint64_t wait = 0;
    while (words >> word) {
        if (word.rfind("wait:", 0) == 0) {
            const std::string ms = word.substr(5);
            // At most 9 digits, so stoull cannot overflow. A wait belongs to the next key only: a
            // second wait before a key replaces the first, and a wait after the last key is
            // dropped.
            if (ms.empty() || ms.find_first_not_of("0123456789") != std::string::npos || ms.size() > 9) {
                wrong = "'" + word + "' is not wait:MS with MS in milliseconds";
                return false;
            }
            wait = std::stoull(ms);
            continue;
        }
        uint16_t key = 0;
        if (!parse_key_name(word, key)) {
            wrong = "unknown key '" + word + "'";
            return false;
        }
        s.keys.push_back({key, wait});
        wait = 0;
    }
    return true;
}

bool parse_speech_rate(host_settings& s, const std::string& value, std::string&)
{
    // At most 3 digits, so stoi cannot overflow; the range check then keeps 80 to 450, so "79" and
    // "451" are refused.
    if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int rate = std::stoi(value);
    if (rate < 80 || rate > 450)
        return false;
    s.speech_rate = static_cast<uint16_t>(rate);
    return true;
}

// The value of name in envp, or nullptr.
const char* env_value(char** envp, const char* name)
{
    const size_t length = std::strlen(name);
    // A null envp is read as empty. The '=' must follow the name directly, so BIGPRINT_SPEECH does
    // not match BIGPRINT_SPEECH_RATE=200.
    for (char** e = envp; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=')
            return *e + length + 1;
    }
    return nullptr;
}

std::string accepted_values(const setting_row& row)
{
    std::string accepted;
    for (const char* named : row.values)
        accepted += std::string(accepted.empty() ? "" : ", ") + named;
    // Lists the named values, then adds the free values after ", or ": "pc, high-contrast,
    // inverse, or FG-on-BG ...".
    if (!row.other_values.empty())
        accepted += (accepted.empty() ? "" : ", or ") + row.other_values;
    return accepted;
}

bool apply(const setting_row& row, const char* value, host_settings& s, std::string& error)
{
    // Named values first match exactly; a case-insensitive match is tried only for rows with a
    // parser, and the parser is given the value as written.
    for (size_t i = 0; i < row.values.size(); ++i) {
        if (std::strcmp(value, row.values[i]) == 0) {
            row.choose(s, i);
            return true;
        }
    }
    std::string wrong;
    if (row.parse != nullptr) {
        // Named values are taken in any case where other values may be given.
        const std::string v = lower(value);
        for (size_t i = 0; i < row.values.size(); ++i) {
            if (v == row.values[i]) {
                row.choose(s, i);
                return true;
            }
        }
        if (row.parse(s, value, wrong))
            return true;
    }
    // For example, BIGPRINT_SCALING=blurry fails with the accepted values "crisp, smooth"; a
    // parser's own reason is shown before them.
    error = std::string(row.variable) + "=" + shown_value(value) + ": " + (wrong.empty() ? "" : shown_value(wrong) + "; ") +
            "accepted values are " + accepted_values(row);
    return false;
}

void apply_default(const setting_row& row, host_settings& s)
{
    std::string unused;
    // A default goes through apply like any value, and its error text is thrown away.
    if (row.default_value != nullptr)
        apply(row, row.default_value, s, unused);
    else if (row.choose != nullptr)
        row.choose(s, row.values.size()); // the enum's "not set"
}

} // namespace

host_settings default_settings()
{
    host_settings s;
    for (const setting_row& row : table())
        apply_default(row, s);
    return s;
}

std::vector<setting_summary> settings_summary()
{
    std::vector<setting_summary> all;
    for (const setting_row& row : table())
        all.push_back({row.variable, accepted_values(row), row.default_value != nullptr ? row.default_value : ""});
    return all;
}

bool parse_setting(const char* variable, const char* value, host_settings& settings, std::string& error)
{
    for (const setting_row& row : table()) {
        if (std::strcmp(row.variable, variable) == 0) {
            // Unset and empty are alike: both put back the default, whatever an earlier value set.
            if (value == nullptr || value[0] == '\0') {
                apply_default(row, settings);
                return true;
            }
            return apply(row, value, settings, error);
        }
    }
    error = std::string(variable) + ": no such setting";
    return false;
}

bool read_settings(char** envp, host_settings& settings, std::string& error)
{
    settings = default_settings();
    for (const setting_row& row : table()) {
        if (!parse_setting(row.variable, env_value(envp, row.variable), settings, error))
            return false;
    }
    // A screen the adapter cannot show.
    const bool ega = settings.adapter == adapter_setting::ega || settings.adapter == adapter_setting::ega_mono ||
                     settings.adapter == adapter_setting::ega_enhanced;
    const bool mono = settings.adapter == adapter_setting::mda || settings.adapter == adapter_setting::hercules ||
                      settings.adapter == adapter_setting::ega_mono;
    // Rows other than 25 need an EGA, and 40 columns need a colour adapter, so CGA with 80x43 is
    // refused with "accepts 80x25 and 40x25" and MDA with 40x25 with "accepts 80x25".
    if ((settings.rows != 25 && !ega) || (settings.columns == 40 && mono)) {
        std::string accepted = "80x25";
        if (settings.adapter == adapter_setting::cga)
            accepted += " and 40x25";
        else if (ega)
            accepted += ", 80x43 and 80x50";
        error = std::string("BIGPRINT_SCREEN=") + shown_value(env_value(envp, "BIGPRINT_SCREEN")) + ": the " +
                adapter_name(settings.adapter) + " accepts " + accepted;
        return false;
    }
    return true;
}

bool parse_colour_scheme(const char* value, colour_scheme& out, std::string& error)
{
    host_settings s;
    // A fresh host_settings is used, so only the colours come out; an empty or null value gives
    // the default "pc".
    if (!parse_setting("BIGPRINT_COLOURS", value, s, error))
        return false;
    out = s.colours;
    return true;
}

const char* adapter_name(adapter_setting adapter)
{
    // The enum value indexes the adapter row's named values, which follow the enum's order.
    for (const setting_row& row : table()) {
        if (std::strcmp(row.variable, "BIGPRINT_ADAPTER") == 0)
            return row.values[static_cast<size_t>(adapter)];
    }
    return "?";
}
