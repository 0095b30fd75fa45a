#include "dos/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "busy.h"
#include "dos/dos_code_page.h"

namespace {

enum : size_t {
    BASE_LENGTH = 8,
    EXTENSION_LENGTH = 3,
    ALIAS_BASE_LENGTH = 6, // an alias keeps at most the first 6 characters of its base, then "~1"
};

// A character DOS allows in a name, in code page 437.
bool dos_character(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    if (static_cast<unsigned char>(c) >= 0x80)
        return cp437_name_letter(static_cast<uint8_t>(c));
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char upper(char c) { return static_cast<char>(dos_upper(static_cast<uint8_t>(c))); }

// The characters of a name part as an alias holds them: upper case, blanks
// and dots left out, letters code page 437 has in their code, any other
// character DOS does not allow (a UTF-8 sequence counts as one) turned
// into "_". Only the first length characters are made: an alias holds no
// more of its base than 6 and of its extension than 3.
std::string alias_part(std::string_view part, size_t length)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(part.data());
    for (size_t i = 0; i < part.size() && out.size() < length;) {
        const utf8_sequence s = decode_utf8(bytes + i, part.size() - i);
        const std::string_view character = part.substr(i, s.length);
        i += s.length;
        if (character == " " || character == ".")
            continue;
        if (s.kind != utf8_sequence::valid) {
            // A broken sequence counts as one character with the bytes
            // that continue it.
            while (i < part.size() && (bytes[i] & 0xC0u) == 0x80)
                ++i;
            out += '_';
            continue;
        }
        const std::optional<std::string> code = cp437_name(character);
        out += code && dos_character((*code)[0]) ? *code : std::string("_");
    }
    return out;
}

// The DOS names given so far in one directory, by the entries that hold
// them: a table of entry numbers, open addressing, at most half full.
struct taken_names {
    static constexpr size_t EMPTY = SIZE_MAX;
    const dos_directory& directory;
    std::vector<size_t> slots;

    taken_names(const dos_directory& d, size_t count) : directory(d)
    {
        size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        slots.assign(capacity, EMPTY);
    }

    // The slot that holds name, or the empty slot where it would go.
    size_t& slot_of(std::string_view name)
    {
        const size_t mask = slots.size() - 1;
        for (size_t at = std::hash<std::string_view>{}(name) & mask;; at = (at + 1) & mask) {
            if (slots[at] == EMPTY || dos_directory_dos_name(directory, slots[at]) == name)
                return slots[at];
        }
    }

    bool has(std::string_view name) { return slot_of(name) != EMPTY; }

    // Takes entry's DOS name; false when another entry holds it already.
    bool take(size_t entry)
    {
        size_t& slot = slot_of(dos_directory_dos_name(directory, entry));
        if (slot != EMPTY)
            return false;
        slot = entry;
        return true;
    }
};

void set_dos_name(dos_directory& d, size_t entry, std::string_view name)
{
    d.dos_names[entry] = {};
    std::copy(name.begin(), name.end(), d.dos_names[entry].begin());
}

// The number each base and extension tries next, so that many long names
// that share their start do not try every number again.
using next_numbers = std::unordered_map<std::string, unsigned>;

// The largest number an alias can hold: "~9999999" fills the 8 characters
// of the base.
const unsigned LAST_ALIAS_NUMBER = 9999999;

// The alias of a long name: the start of its base, "~" and a number no
// other name has taken, and its extension cut to 3; empty when every
// number is taken.
std::string make_alias(std::string_view host_name, taken_names& taken, next_numbers& next)
{
    std::string_view name = host_name;
    while (!name.empty() && name.front() == '.')
        name.remove_prefix(1); // a dot-file's name without its leading dots
    std::string base;
    std::string extension;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        base = alias_part(name, ALIAS_BASE_LENGTH);
    } else {
        base = alias_part(name.substr(0, dot), ALIAS_BASE_LENGTH);
        extension = alias_part(name.substr(dot + 1), EXTENSION_LENGTH);
    }
    unsigned& n = next[base + "." + extension];
    for (n = std::max(n, 1u); n <= LAST_ALIAS_NUMBER; ++n) {
        const std::string suffix = "~" + std::to_string(n);
        std::string alias = base.substr(0, BASE_LENGTH - suffix.size()) + suffix;
        if (!extension.empty())
            alias += "." + extension;
        if (!taken.has(alias))
            return alias;
    }
    return {};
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
    // Each character of a name becomes one in code page 437: a name of more
    // than 8 characters before its first dot, or of more than 12, is long,
    // without making its code page 437 form.
    size_t characters = 0;
    bool dot = false;
    for (const char c : host_name) {
        if ((static_cast<uint8_t>(c) & 0xC0u) == 0x80)
            continue; // a byte that continues a UTF-8 sequence
        dot = dot || c == '.';
        ++characters;
        if (characters > BASE_LENGTH + 1 + EXTENSION_LENGTH || (!dot && characters > BASE_LENGTH))
            return false;
    }
    const std::optional<std::string> cp437 = cp437_name(host_name);
    return cp437 && is_dos_name(*cp437);
}

bool is_dos_name(std::string_view name)
{
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > BASE_LENGTH || extension.size() > EXTENSION_LENGTH)
        return false;
    if (dot != std::string_view::npos && extension.empty())
        return false; // "NAME." is not how DOS writes a name
    return std::all_of(base.begin(), base.end(), dos_character) &&
           std::all_of(extension.begin(), extension.end(), dos_character);
}

void dos_directory_add(dos_directory& d, std::string_view host_name)
{
    d.starts.push_back(d.host_names.size());
    d.host_names.append(host_name);
    d.host_names.push_back('\0');
}

std::string_view dos_directory_host_name(const dos_directory& d, size_t entry)
{
    const size_t start = d.starts[entry];
    const size_t end = entry + 1 < d.starts.size() ? d.starts[entry + 1] - 1 : d.host_names.size() - 1;
    return std::string_view(d.host_names).substr(start, end - start);
}

std::string_view dos_directory_dos_name(const dos_directory& d, size_t entry)
{
    const std::array<char, DOS_NAME_LENGTH>& name = d.dos_names[entry];
    return std::string_view(name.data(), static_cast<size_t>(std::find(name.begin(), name.end(), '\0') - name.begin()));
}

void dos_directory_name(dos_directory& d)
{
    const size_t count = d.starts.size();
    d.dos_names.assign(count, {});
    // The names are taken in sorted order, so a directory always gives the
    // same aliases: one sort of the entries' numbers.
    std::vector<size_t> sorted(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = i;
    // Each name ends with its NUL, and no name holds one: strcmp orders them
    // as the names' bytes do.
    const char* names = d.host_names.data();
    // The sort of a large directory takes many frames: the display has its
    // turns in it too (a look at the clock every thousand comparisons).
    unsigned comparisons = 0;
    std::sort(sorted.begin(), sorted.end(), [&d, names, &comparisons](size_t a, size_t b) {
        if (++comparisons % 1024 == 0)
            host_busy();
        return std::strcmp(names + d.starts[a], names + d.starts[b]) < 0;
    });
    taken_names taken(d, count);
    // Short names first, so that no alias takes a name that is there as it is.
    for (size_t i : sorted) {
        host_busy();
        const std::string_view host = dos_directory_host_name(d, i);
        if (!is_short_name(host))
            continue;
        set_dos_name(d, i, *cp437_name(host));
        if (!taken.take(i))
            d.dos_names[i] = {};
    }
    next_numbers next;
    for (size_t k = 0; k < count; ++k) {
        host_busy();
        const size_t i = sorted[k];
        if (d.dos_names[i][0] != '\0')
            continue;
        const std::string_view host = dos_directory_host_name(d, i);
        if (k != 0 && dos_directory_host_name(d, sorted[k - 1]) == host) {
            d.dos_names[i] = d.dos_names[sorted[k - 1]]; // the same name given twice
            continue;
        }
        const std::string alias = make_alias(host, taken, next);
        if (alias.empty())
            continue;
        set_dos_name(d, i, alias);
        taken.take(i);
    }
}

bool dos_directory_read(dos_directory& d, const std::string& path)
{
    d = dos_directory{};
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* e = readdir(dir)) {
        host_busy();
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            dos_directory_add(d, e->d_name);
    }
    closedir(dir);
    dos_directory_name(d);
    return true;
}

std::map<std::string, std::string> dos_names_of(const std::vector<std::string>& host_names)
{
    dos_directory d;
    for (const std::string& host : host_names)
        dos_directory_add(d, host);
    dos_directory_name(d);
    std::map<std::string, std::string> names;
    for (size_t i = 0; i < host_names.size(); ++i) {
        if (!dos_directory_dos_name(d, i).empty())
            names.emplace(host_names[i], dos_directory_dos_name(d, i));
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

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string joined(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The entry of directory that part names when no entry has that exact
// name; empty when none does.
std::string entry_named(const std::string& directory, const std::string& part)
{
    dos_directory d;
    if (!dos_directory_read(d, directory.empty() ? "." : directory))
        return {};
    const std::string wanted = dos_compare_form(part);
    for (size_t i = 0; i < d.starts.size(); ++i) {
        if (dos_directory_dos_name(d, i) == wanted)
            return std::string(dos_directory_host_name(d, i));
    }
    // The first in sorted order, when several differ in case only.
    std::string_view first;
    bool found = false;
    for (size_t i = 0; i < d.starts.size(); ++i) {
        const std::string_view host = dos_directory_host_name(d, i);
        if ((!found || host < first) && dos_compare_form(host) == wanted) {
            first = host;
            found = true;
        }
    }
    return std::string(first);
}

} // namespace

std::string host_path_of(std::string_view dos_path)
{
    std::string path(dos_path);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || exists(path))
        return path;
    std::string host = path[0] == '/' ? "/" : "";
    size_t at = 0;
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty())
            continue;
        if (part == "." || part == ".." || exists(joined(host, part))) {
            host = joined(host, part);
            continue;
        }
        const std::string entry = entry_named(host, part);
        if (entry.empty())
            return path;
        host = joined(host, entry);
    }
    return host;
}
