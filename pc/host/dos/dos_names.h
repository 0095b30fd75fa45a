// Host file names as DOS programs see them: 8.3 names in upper case, short
// aliases for every other name, and DOS's wildcard rule over such names.
#ifndef PC_HOST_DOS_NAMES_H
#define PC_HOST_DOS_NAMES_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A host name DOS can hold as it is (an 8.3 name of characters DOS allows,
// letters of either case).
bool is_short_name(std::string_view host_name);

// The DOS name of every host name of one directory ("." and ".." left out):
// a short name in upper case, where no other name of the directory already
// has it; otherwise an alias such as LONGNA~1.TXT. The host names are taken
// in sorted order, so a directory always gives the same aliases.
std::map<std::string, std::string> dos_names_of(std::vector<std::string> host_names);

// DOS's wildcard rule: pattern and name each split into an 8-character
// name field and a 3-character extension field padded with blanks and
// compared in upper case; "*" fills the rest of its field with "?", and
// "?" matches any character, the padding included.
bool dos_pattern_matches(std::string_view pattern, std::string_view dos_name);

#endif
