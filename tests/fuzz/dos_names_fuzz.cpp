// DOS names of host directories on arbitrary names, and DOS's wildcard rule
// on arbitrary patterns: every name gets one DOS name of its own, an 8.3
// name in upper case, the same whatever order the directory gives; the
// wildcard rule matches what it must.
//
// Input: the pattern's length, the pattern, then host names separated by
// "/" or NUL (neither can stand in a host name).
#include <algorithm>
#include <set>
#include <string>

#include "dos/dos_names.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t pattern_length = data[0] < size - 1 ? data[0] : size - 1;
    const std::string pattern(reinterpret_cast<const char*>(data + 1), pattern_length);

    std::vector<std::string> host_names;
    std::string name;
    for (size_t i = 1 + pattern_length; i <= size; ++i) {
        if (i == size || data[i] == '/' || data[i] == 0) {
            if (!name.empty() && name != "." && name != ".." &&
                std::find(host_names.begin(), host_names.end(), name) == host_names.end())
                host_names.push_back(name);
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }

    const std::map<std::string, std::string> names = dos_names_of(host_names);
    std::vector<std::string> reversed(host_names.rbegin(), host_names.rend());
    if (dos_names_of(reversed) != names)
        fuzz_fault("the DOS names depend on the order of the directory");
    if (names.size() != host_names.size())
        fuzz_fault("names without a DOS name");
    std::set<std::string> seen;
    for (const auto& [host, dos] : names) {
        if (!is_dos_name(dos))
            fuzz_fault("'" + dos + "' for '" + host + "' is no 8.3 name");
        if (std::any_of(dos.begin(), dos.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            fuzz_fault("'" + dos + "' is not in upper case");
        if (!seen.insert(dos).second)
            fuzz_fault("'" + dos + "' given twice");
        if (!dos_pattern_matches("*.*", dos) || !dos_pattern_matches("????????.???", dos))
            fuzz_fault("'" + dos + "' escapes the patterns that match every name");
        if (!dos_pattern_matches(dos, dos))
            fuzz_fault("'" + dos + "' does not match itself");
        dos_pattern_matches(pattern, dos);
    }
    dos_pattern_matches(pattern, pattern);
    return 0;
}
