// DOS directory search over host directories: the entries in the order the
// directory gives them, named and matched as DOS names them, with the
// attribute mask rule of the DOS kernel.
#include "dos/dos_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "busy.h"
#include "dos/dos_code_page.h"
#include "dos/dos_names.h"
#include "pc.h"

dos_find_state dos_find;

void dos_find_reset() { dos_find = dos_find_state{}; }

namespace {

enum : uint8_t {
    // Hidden, system and directory entries are found only when the mask
    // names them; read-only and archive bits in the mask are ignored.
    MASK_SELECTED_ATTRIBUTES = DOS_ATTRIBUTE_HIDDEN | DOS_ATTRIBUTE_SYSTEM | DOS_ATTRIBUTE_DIRECTORY,
};

const int64_t DOS_LARGEST_SIZE = 0x7FFFFFFF;

std::string joined(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool is_directory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A DOS path's directory part as a host directory (see host_path_of).
bool host_directory(const std::string& dos_path, std::string& host)
{
    host = dos_path.empty() ? "." : host_path_of(dos_path);
    return is_directory(host);
}

bool is_root(const std::string& directory)
{
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) != nullptr && std::strcmp(resolved, "/") == 0;
}

void put_word(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The next entry that matches the search, written to the DTA.
bool find_entry()
{
    dos_find_state& f = dos_find;
    const size_t dots = f.dot_entries ? 2 : 0;
    while (f.next < dots + f.entries.starts.size()) {
        host_busy();
        const size_t at = f.next++;
        const std::string_view host_name = at < dots ? (at == 0 ? "." : "..")
                                                     : dos_directory_host_name(f.entries, at - dots);
        const std::string_view dos_name = at < dots ? host_name : dos_directory_dos_name(f.entries, at - dots);
        if (dos_name.empty() || !dos_pattern_matches(f.name_pattern, dos_name))
            continue;
        const std::string path = joined(f.directory, std::string(host_name));
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
            continue; // gone since the directory was read
        const bool dot_entry = at < dots;
        uint8_t attribute = 0;
        if (S_ISDIR(st.st_mode))
            attribute |= DOS_ATTRIBUTE_DIRECTORY;
        if (!dot_entry && host_name[0] == '.')
            attribute |= DOS_ATTRIBUTE_HIDDEN;
        if (!dot_entry && !S_ISDIR(st.st_mode) && access(path.c_str(), W_OK) != 0)
            attribute |= DOS_ATTRIBUTE_READ_ONLY;
        if ((attribute & MASK_SELECTED_ATTRIBUTES & ~f.attribute_mask) != 0)
            continue;

        uint8_t* record = f.dta != nullptr ? f.dta : f.default_dta;
        std::memset(record, 0, FIND_RECORD_SIZE);
        record[FIND_ATTRIBUTE] = attribute;
        uint16_t date = 0;
        uint16_t time = 0;
        dos_pack_time(static_cast<int64_t>(st.st_mtime), date, time);
        put_word(record + FIND_TIME, time);
        put_word(record + FIND_DATE, date);
        int64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
        if (size > DOS_LARGEST_SIZE)
            size = DOS_LARGEST_SIZE;
        put_word(record + FIND_SIZE, static_cast<uint16_t>(size & 0xFFFF));
        put_word(record + FIND_SIZE + 2, static_cast<uint16_t>(size >> 16));
        std::memcpy(record + FIND_NAME, dos_name.data(), dos_name.size()); // the NUL: zeroed above
        return true;
    }
    f.entries = dos_directory{}; // the names given back at the end of the search
    f.next = 0;
    return false;
}

} // namespace

void dos_pack_time(int64_t seconds_since_epoch, uint16_t& date, uint16_t& time)
{
    const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
    std::tm local {};
    if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
        date = (1 << 5) | 1; // 1 January 1980
        time = 0;
        return;
    }
    if (local.tm_year > 207) {
        date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

void pc_dos_set_dta(void* dta) { dos_find.dta = static_cast<uint8_t*>(dta); }

bool pc_dos_find_first(const char* pattern, uint16_t attribute_mask)
{
    dos_find_state& f = dos_find;
    f.entries = dos_directory{};
    f.dot_entries = false;
    f.next = 0;
    f.attribute_mask = attribute_mask;
    std::string path(pattern);
    // A drive letter names nothing on this machine: the drive is not ready.
    if (path.size() >= 2 && path[1] == ':')
        return false;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    const size_t slash = path.rfind('/');
    f.name_pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    // A pattern typed in UTF-8 is matched in code page 437, as the names are.
    if (const std::optional<std::string> cp437 = cp437_name(f.name_pattern))
        f.name_pattern = *cp437;
    // A mask of the volume label alone asks for the label, which no host
    // directory has; an empty name matches nothing.
    if (attribute_mask == DOS_ATTRIBUTE_VOLUME || f.name_pattern.empty())
        return false;
    const std::string directory_part = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    if (!host_directory(directory_part, f.directory))
        return false;
    if (!dos_directory_read(f.entries, f.directory))
        return false;
    f.dot_entries = !is_root(f.directory);
    return find_entry();
}

bool pc_dos_find_next() { return find_entry(); }
