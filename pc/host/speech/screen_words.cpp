#include "speech/screen_words.h"

#include <cctype>
#include <cstdio>

#include "video/cp437.h"

namespace {

// The codes without a spoken form: their words, or "" for silence. Every
// other code is read as the character it shows.
struct spoken_codes {
    uint8_t first, last;
    const char* words;
};
const spoken_codes unspoken[] = {
    {0x01, 0x08, ""},            // faces, card suits, bullets
    {0x09, 0x09, " "},           // a tab shows as a circle: a blank to the ear
    {0x0A, 0x0A, "end of text"}, // the mark after the text's last line
    {0x0B, 0x0F, ""},            // signs, notes, sun
    {0x10, 0x11, ""},            // triangles: the closing screen's, the continued row's mark
    {0x12, 0x12, "up down"},
    {0x13, 0x17, ""},
    {0x18, 0x18, "up"}, // the help screen's arrows
    {0x19, 0x19, "down"},
    {0x1A, 0x1A, "right"},
    {0x1B, 0x1B, "left"},
    {0x1C, 0x1C, ""},
    {0x1D, 0x1D, "left right"},
    {0x1E, 0x1E, "up"},
    {0x1F, 0x1F, "down"},
    {0x7F, 0x7F, ""},    // house
    {0xB0, 0xDF, ""},    // shades, box lines and blocks
    {0xFE, 0xFE, ""},    // small square
};

const char* unspoken_words(uint8_t code)
{
    for (const spoken_codes& c : unspoken) {
        if (code >= c.first && code <= c.last)
            return c.words;
    }
    return nullptr;
}

// A row's characters as words; blanks collapsed, none at the ends.
std::string words_of(const std::string& cells)
{
    std::string out;
    for (char ch : cells) {
        const uint8_t code = static_cast<uint8_t>(ch);
        if (const char* words = unspoken_words(code)) {
            if (*words != '\0')
                out += std::string(" ") + words + " ";
            else
                out += ' ';
        } else if (code < 0x80) {
            out += ch;
        } else {
            out += cp437_utf8(code);
        }
    }
    std::string collapsed;
    for (char ch : out) {
        if (ch == ' ' && (collapsed.empty() || collapsed.back() == ' '))
            continue;
        collapsed += ch;
    }
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}

bool all_digits(const std::string& s, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

// The viewer's status row, "12:1": line 12, column 1.
bool status_words(const std::string& row, std::string& out)
{
    const size_t colon = row.find(':');
    if (colon == std::string::npos)
        return false;
    const size_t line_from = row[0] == '-' ? 1 : 0;
    const size_t column_from = colon + 1 < row.size() && row[colon + 1] == '-' ? colon + 2 : colon + 1;
    if (!all_digits(row, line_from, colon) || !all_digits(row, column_from, row.size()))
        return false;
    out = "line " + row.substr(0, colon) + ", column " + row.substr(colon + 1);
    return true;
}

// The colour the continued row's mark is drawn in (the help colour), as
// this screen shows it.
bool help_colour(colour_class c, const screen_dump& screen)
{
    if (c == colour_class::help || c == colour_class::bright || c == colour_class::alert_help)
        return true;
    return screen.graphics && screen.get("mode") == "6"; // one colour for every class
}

constexpr char CONTINUED_MARK = 0x10;

// The text rows of the viewer: a row whose last cell holds the mark goes on
// in the next row, and the two are one sentence.
void text_rows(const std::vector<large_row>& rows, size_t first, const screen_dump& screen,
               std::vector<std::string>& out)
{
    std::string sentence;
    for (size_t r = first; r < rows.size(); ++r) {
        const large_row& row = rows[r];
        const bool continued = !row.text.empty() && row.text.back() == CONTINUED_MARK &&
                               help_colour(row.classes.back(), screen);
        if (continued) {
            std::string part = row.text.substr(0, row.text.size() - 1);
            // A line broken after a blank keeps it; a word cut at the row's
            // end goes on in the next row without one.
            const bool blank_end = !part.empty() && part.back() == ' ';
            while (!part.empty() && part.back() == ' ')
                part.pop_back();
            sentence += part + (blank_end ? " " : "");
            continue;
        }
        sentence += row.trimmed();
        const std::string words = words_of(sentence);
        if (!words.empty())
            out.push_back(words);
        sentence.clear();
    }
    if (const std::string words = words_of(sentence); !words.empty())
        out.push_back(words);
}

// --- The lister's entries -------------------------------------------------------

struct token {
    std::string text;
    colour_class colour;
};

bool is_size(const std::string& t) { return t == "999999+" || (t.size() <= 7 && all_digits(t, 0, t.size())); }

bool is_date(const std::string& t)
{
    const size_t dash = t.find('-');
    return dash != std::string::npos && t.size() == dash + 6 && all_digits(t, 0, dash) &&
           t[dash + 3] == '-' && all_digits(t, dash + 1, dash + 3) && all_digits(t, dash + 4, t.size());
}

bool is_time(const std::string& t)
{
    return t.size() == 6 && all_digits(t, 0, 2) && t[2] == ':' && all_digits(t, 3, 5) && (t[5] == 'A' || t[5] == 'P');
}

std::string size_words(const std::string& t)
{
    if (t == "999999+")
        return "more than 9.5 megabytes";
    const unsigned long bytes = std::stoul(t);
    char text[48];
    if (bytes < 10000)
        std::snprintf(text, sizeof text, "%lu byte%s", bytes, bytes == 1 ? "" : "s");
    else if (bytes < 1024ul * 1024)
        std::snprintf(text, sizeof text, "%lu kilobytes", (bytes + 512) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f megabytes", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string date_words(const std::string& t)
{
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const size_t dash = t.find('-');
    int year = std::stoi(t.substr(0, dash));
    const int month = std::stoi(t.substr(dash + 1, 2));
    const int day = std::stoi(t.substr(dash + 4, 2));
    if (year < 1000)
        year += 1900; // a year counted from 1900, as DOS dates were once shown
    if (month < 1 || month > 12)
        return t;
    return std::to_string(day) + " " + months[month - 1] + " " + std::to_string(year);
}

std::string time_words(const std::string& t)
{
    int hours = std::stoi(t.substr(0, 2));
    if (hours == 0)
        hours = 12; // 00:30A is half past midnight
    return std::to_string(hours) + ":" + t.substr(3, 2) + (t[5] == 'P' ? " PM" : " AM");
}

bool dos_name_character(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || std::string("!#$%&'()-@^_`{}~").find(c) != std::string::npos;
}

bool dos_name_part(const std::string& s, size_t longest)
{
    if (s.empty() || s.size() > longest)
        return false;
    for (char c : s) {
        if (!dos_name_character(c))
            return false;
    }
    return true;
}

// Entries drawn field by field: the name with its extension (or a blank and
// "dir") in the normal colour, then the size, date and time each in a
// colour of its own, over one or more rows. False when the screen is not
// made of such entries.
bool listing(const std::vector<large_row>& rows, const screen_dump& screen, std::vector<std::string>& out)
{
    std::vector<token> tokens;
    for (const large_row& row : rows) {
        for (size_t i = 0; i < row.text.size();) {
            if (row.text[i] == ' ') {
                ++i;
                continue;
            }
            const size_t end = std::min(row.text.find(' ', i), row.text.size());
            tokens.push_back({row.text.substr(i, end - i), row.classes[i]});
            i = end;
        }
    }
    // Where every class is drawn in one colour, the fields are told by
    // their shape alone.
    const bool colours_tell = !(screen.graphics && screen.get("mode") == "6");
    auto name_colour = [&](const token& t) { return !colours_tell || t.colour == colour_class::normal; };
    auto field_colour = [&](const token& t) { return !colours_tell || t.colour != colour_class::normal; };

    std::vector<std::string> entries;
    for (size_t i = 0; i < tokens.size();) {
        const token& first = tokens[i++];
        if (!name_colour(first))
            return false;
        std::string name = first.text, ext;
        bool directory = false;
        if (const size_t dot = name.find('.'); dot != std::string::npos) {
            ext = name.substr(dot + 1);
            name = name.substr(0, dot);
            if (!dos_name_part(ext, 3))
                return false;
        }
        if (!dos_name_part(name, 8))
            return false;
        if (ext.empty() && i < tokens.size() && name_colour(tokens[i])) {
            const std::string& next = tokens[i].text;
            if (next == "dir") {
                directory = true;
                ++i;
            } else if (next.size() >= 2 && next[0] == '.' && dos_name_part(next.substr(1), 3)) {
                ext = next.substr(1); // the extension wrapped to the next row
                ++i;
            }
        }
        std::string entry = name;
        if (!ext.empty())
            entry += " dot " + ext;
        if (directory)
            entry += ", directory";
        bool sized = false, dated = false, timed = false;
        while (i < tokens.size() && field_colour(tokens[i])) {
            const std::string& t = tokens[i].text;
            if (!sized && !dated && !timed && is_size(t)) {
                entry += ", " + size_words(t);
                sized = true;
            } else if (!dated && !timed && is_date(t)) {
                entry += ", " + date_words(t);
                dated = true;
            } else if (!timed && is_time(t)) {
                entry += ", " + time_words(t);
                timed = true;
            } else {
                break;
            }
            ++i;
        }
        entries.push_back(entry);
    }
    if (entries.empty())
        return false;
    out.insert(out.end(), entries.begin(), entries.end());
    return true;
}

} // namespace

std::vector<std::string> screen_sentences(const screen_dump& screen)
{
    const std::vector<large_row> rows = read_large_text(screen);
    std::vector<std::string> out;
    if (rows.empty())
        return out;
    std::string status;
    if (status_words(rows[0].trimmed(), status)) {
        out.push_back(status);
        text_rows(rows, 1, screen, out);
        return out;
    }
    if (listing(rows, screen, out))
        return out;
    for (const large_row& row : rows) {
        if (const std::string words = words_of(row.trimmed()); !words.empty())
            out.push_back(words);
    }
    return out;
}

std::string screen_words(const screen_dump& screen)
{
    std::string text;
    for (const std::string& sentence : screen_sentences(screen)) {
        text += sentence;
        const char last = sentence.back();
        if (last != '.' && last != '!' && last != '?')
            text += '.';
        text += '\n';
    }
    return text;
}
