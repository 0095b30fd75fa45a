// Host file names as DOS programs see them: 8.3 names in upper case, short
// aliases for every other name, and DOS's wildcard rule over such names.
#ifndef PC_HOST_DOS_NAMES_H
#define PC_HOST_DOS_NAMES_H

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A host name DOS can hold as it is: an 8.3 name of characters DOS allows,
// letters of either case, in UTF-8, those above ASCII being letters code
// page 437 has ("über.txt").
bool is_short_name(std::string_view host_name);

// A DOS name: 8.3, of characters DOS allows, in code page 437.
bool is_dos_name(std::string_view name);

// The entries of one host directory ("." and ".." left out) in its own
// order, each with its DOS name: a short name in upper case and in code page
// 437 ("\x9ABER.TXT"), where no other name of the directory already has it;
// otherwise an alias such as LONGNA~1.TXT. The host names are taken in
// sorted order, so a directory always gives the same aliases. Held in one
// block of names and slots of 12 bytes, so that a directory of millions of
// entries costs little more than its names.
enum : size_t { DOS_NAME_LENGTH = 12 }; // 8 + "." + 3
struct dos_directory {
    std::string host_names;   // every entry's host name, each followed by a NUL
    std::vector<size_t> starts; // where each entry's host name starts in host_names
    std::vector<std::array<char, DOS_NAME_LENGTH>> dos_names; // NUL-padded; all NULs: no alias was left
};

// Adds an entry, without a DOS name until the directory is named.
void dos_directory_add(dos_directory& directory, std::string_view host_name);
// Gives every entry its DOS name.
void dos_directory_name(dos_directory& directory);
// Reads a host directory and names its entries; false when it cannot be read.
bool dos_directory_read(dos_directory& directory, const std::string& path);
std::string_view dos_directory_host_name(const dos_directory& directory, size_t entry);
std::string_view dos_directory_dos_name(const dos_directory& directory, size_t entry);

// The DOS name of every host name of one directory, as above.
std::map<std::string, std::string> dos_names_of(const std::vector<std::string>& host_names);

// DOS's wildcard rule: pattern and name each split into an 8-character
// name field and a 3-character extension field padded with blanks and
// compared in upper case; "*" fills the rest of its field with "?", and
// "?" matches any character, the padding included.
bool dos_pattern_matches(std::string_view pattern, std::string_view dos_name);

// The host path a DOS path names ("\" or "/" between the parts): the path
// itself when it exists; else each part as the host names it or, when no
// entry has that exact name, the entry whose DOS name it is (an alias too)
// or whose host name it is, without regard to letter case. The path with
// "/" for "\" when a part names nothing.
std::string host_path_of(std::string_view dos_path);

#endif
