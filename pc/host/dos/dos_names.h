// Host file names as DOS programs see them: 8.3 names in upper case, short
// aliases for every other name, and DOS's wildcard rule over such names.
#ifndef PC_HOST_DOS_NAMES_H
#define PC_HOST_DOS_NAMES_H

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

// The DOS name of every host name of one directory ("." and ".." left out):
// a short name in upper case and in code page 437 ("\x9ABER.TXT"), where no
// other name of the directory already has it; otherwise an alias such as
// LONGNA~1.TXT. The host names are taken
// in sorted order, so a directory always gives the same aliases.
std::map<std::string, std::string> dos_names_of(const std::vector<std::string>& host_names);
// The same names as a list: the DOS name of each host name at its place.
std::vector<std::string> dos_names_in_order(const std::vector<std::string>& host_names);

// DOS's wildcard rule: pattern and name each split into an 8-character
// name field and a 3-character extension field padded with blanks and
// compared in upper case; "*" fills the rest of its field with "?", and
// "?" matches any character, the padding included.
bool dos_pattern_matches(std::string_view pattern, std::string_view dos_name);

// The names in a host directory, in its own order, without "." and "..";
// false when it cannot be read.
bool read_host_directory(const std::string& path, std::vector<std::string>& names);

// The host path a DOS path names ("\" or "/" between the parts): the path
// itself when it exists; else each part as the host names it or, when no
// entry has that exact name, the entry whose DOS name it is (an alias too)
// or whose host name it is, without regard to letter case. The path with
// "/" for "\" when a part names nothing.
std::string host_path_of(std::string_view dos_path);

#endif
