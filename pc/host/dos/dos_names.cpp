#include "dos/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "busy.h"
#include "dos/dos_code_page.h"

namespace {

enum : size_t {
    BASE_LENGTH = 8,
    EXTENSION_LENGTH = 3,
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
// into "_".
std::string alias_part(std::string_view part)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(part.data());
    for (size_t i = 0; i < part.size();) {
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

// The number each base and extension tries next, so that many long names
// that share their start do not try every number again.
using next_numbers = std::map<std::string, unsigned>;

std::string make_alias(std::string_view host_name, const std::unordered_set<std::string>& taken, next_numbers& next)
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

std::vector<std::string> dos_names_in_order(const std::vector<std::string>& host_names)
{
    // The names are taken in sorted order, by their places in host_names: a
    // directory of many long names sharing their start costs one sort of
    // them, not a search among them for every name.
    std::vector<size_t> sorted(host_names.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = i;
    std::sort(sorted.begin(), sorted.end(),
              [&host_names](size_t a, size_t b) { return host_names[a] < host_names[b]; });
    std::vector<std::string> names(host_names.size());
    std::unordered_set<std::string> taken; // the DOS names given so far
    // Short names first, so that no alias takes a name that is there as it is.
    for (size_t i : sorted) {
        host_busy();
        const std::string& host = host_names[i];
        if (!is_short_name(host))
            continue;
        std::string dos = *cp437_name(host);
        if (taken.insert(dos).second)
            names[i] = std::move(dos);
    }
    next_numbers next;
    for (size_t k = 0; k < sorted.size(); ++k) {
        host_busy();
        const size_t i = sorted[k];
        if (!names[i].empty())
            continue;
        if (k != 0 && host_names[sorted[k - 1]] == host_names[i]) {
            names[i] = names[sorted[k - 1]]; // the same name given twice
            continue;
        }
        names[i] = make_alias(host_names[i], taken, next);
        taken.insert(names[i]);
    }
    return names;
}

std::map<std::string, std::string> dos_names_of(const std::vector<std::string>& host_names)
{
    const std::vector<std::string> dos = dos_names_in_order(host_names);
    std::map<std::string, std::string> names;
    for (size_t i = 0; i < host_names.size(); ++i)
        names.emplace(host_names[i], dos[i]);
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

bool read_host_directory(const std::string& path, std::vector<std::string>& names)
{
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* d = readdir(dir)) {
        host_busy();
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
            names.emplace_back(d->d_name);
    }
    closedir(dir);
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
    std::vector<std::string> names;
    if (!read_host_directory(directory.empty() ? "." : directory, names))
        return {};
    const std::string wanted = dos_compare_form(part);
    const std::map<std::string, std::string> dos_names = dos_names_of(names);
    for (const auto& [host, dos] : dos_names) {
        if (dos == wanted)
            return host;
    }
    for (const auto& [host, dos] : dos_names) {
        if (dos_compare_form(host) == wanted)
            return host; // the first in sorted order, when several differ in case only
    }
    return {};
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
