#include "dos/dos_names.h"

#include <algorithm>
#include <set>

namespace {

enum : size_t {
    BASE_LENGTH = 8,
    EXTENSION_LENGTH = 3,
};

bool dos_character(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

// The characters of a name part as an alias holds them: upper case, blanks
// and dots left out, any other character DOS does not allow (a UTF-8
// sequence counts as one) turned into "_".
std::string alias_part(std::string_view part)
{
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(part[i]);
        if (c == ' ' || c == '.')
            continue;
        if (c >= 0x80 && c < 0xC0)
            continue; // continuation byte of a sequence already replaced
        out += dos_character(static_cast<char>(c)) ? upper(static_cast<char>(c)) : '_';
    }
    return out;
}

// The number each base and extension tries next, so that many long names
// that share their start do not try every number again.
using next_numbers = std::map<std::string, unsigned>;

std::string make_alias(std::string_view host_name, const std::set<std::string>& taken, next_numbers& next)
{
    std::string_view name = host_name;
    while (!name.empty() && name.front() == '.')
        name.remove_prefix(1); // a dot-file's name without its leading dots
    std::string base;
    std::string extension;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        base = alias_part(name);
    } else {
        base = alias_part(name.substr(0, dot));
        extension = alias_part(name.substr(dot + 1)).substr(0, EXTENSION_LENGTH);
    }
    // Every alias of a base starts with at most its first 6 characters.
    unsigned& n = next[base.substr(0, BASE_LENGTH - 2) + "." + extension];
    for (n = std::max(n, 1u);; ++n) {
        const std::string suffix = "~" + std::to_string(n);
        std::string alias = base.substr(0, BASE_LENGTH - suffix.size()) + suffix;
        if (!extension.empty())
            alias += "." + extension;
        if (taken.count(alias) == 0)
            return alias;
    }
}

// One field of the 8 + 3 split: the text padded with blanks, "*" filling
// the rest with "?".
void fill_field(std::string_view text, char* field, size_t length)
{
    size_t i = 0;
    for (; i < length && i < text.size(); ++i) {
        if (text[i] == '*') {
            for (; i < length; ++i)
                field[i] = '?';
            return;
        }
        field[i] = upper(text[i]);
    }
    for (; i < length; ++i)
        field[i] = ' ';
}

void split_fields(std::string_view name, char (&fields)[BASE_LENGTH + EXTENSION_LENGTH])
{
    if (name == "." || name == "..") {
        fill_field(name, fields, BASE_LENGTH);
        fill_field("", fields + BASE_LENGTH, EXTENSION_LENGTH);
        return;
    }
    const size_t dot = name.find('.');
    fill_field(name.substr(0, dot), fields, BASE_LENGTH);
    fill_field(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1), fields + BASE_LENGTH,
               EXTENSION_LENGTH);
}

} // namespace

bool is_short_name(std::string_view host_name)
{
    const size_t dot = host_name.find('.');
    const std::string_view base = host_name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : host_name.substr(dot + 1);
    if (base.empty() || base.size() > BASE_LENGTH || extension.size() > EXTENSION_LENGTH)
        return false;
    if (dot != std::string_view::npos && extension.empty())
        return false; // "NAME." is not how DOS writes a name
    return std::all_of(base.begin(), base.end(), dos_character) &&
           std::all_of(extension.begin(), extension.end(), dos_character);
}

std::map<std::string, std::string> dos_names_of(std::vector<std::string> host_names)
{
    std::sort(host_names.begin(), host_names.end());
    std::map<std::string, std::string> names;
    std::set<std::string> taken;
    // Short names first, so that no alias takes a name that is there as it is.
    for (const std::string& host : host_names) {
        if (!is_short_name(host))
            continue;
        const std::string dos = upper_text(host);
        if (taken.insert(dos).second)
            names[host] = dos;
    }
    next_numbers next;
    for (const std::string& host : host_names) {
        if (names.count(host) != 0)
            continue;
        const std::string alias = make_alias(host, taken, next);
        taken.insert(alias);
        names[host] = alias;
    }
    return names;
}

bool dos_pattern_matches(std::string_view pattern, std::string_view dos_name)
{
    char want[BASE_LENGTH + EXTENSION_LENGTH];
    char have[BASE_LENGTH + EXTENSION_LENGTH];
    split_fields(pattern, want);
    split_fields(dos_name, have);
    for (size_t i = 0; i < sizeof want; ++i) {
        if (want[i] != '?' && want[i] != have[i])
            return false;
    }
    return true;
}
