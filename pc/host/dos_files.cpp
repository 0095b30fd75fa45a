// DOS file services over the host's files. A name is a regular file or it
// cannot be opened: directories, devices (character and block), FIFOs and
// sockets are refused by the status, so nothing ever blocks on a read.
#include "dos_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pc.h"

dos_files_state dos_files;

namespace {
enum : uint8_t {
    CARRIAGE_RETURN = 13,
    END_OF_FILE_MARK = 26, // Ctrl-Z
};

dos_open_file* file_of(int16_t handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= DOS_FILE_HANDLES)
        return nullptr;
    dos_open_file* f = &dos_files.files[handle];
    return f->descriptor < 0 ? nullptr : f;
}

// Reads the next block of the file and turns it into text-mode bytes.
void refill(int16_t handle)
{
    dos_open_file& f = dos_files.files[handle];
    f.served = 0;
    f.held = 0;
    while (!f.ended && f.held == 0) {
        ssize_t got = read(f.descriptor, dos_files.raw, DOS_FILE_BLOCK);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            f.ended = true; // end of file, or a read error: both end the file
            break;
        }
        bool ctrl_z = false;
        f.held = dos_text_mode(dos_files.raw, static_cast<size_t>(got), dos_files.blocks[handle], ctrl_z);
        if (ctrl_z)
            f.ended = true;
    }
}
} // namespace

size_t dos_text_mode(const uint8_t* raw, size_t length, uint8_t* text, bool& ctrl_z)
{
    ctrl_z = false;
    if (const void* mark = std::memchr(raw, END_OF_FILE_MARK, length)) {
        length = static_cast<size_t>(static_cast<const uint8_t*>(mark) - raw);
        ctrl_z = true;
    }
    const uint8_t* from = raw;
    const uint8_t* const end = raw + length;
    uint8_t* to = text;
#if defined(__SSE2__)
    // Sixteen bytes at a time. A group with at most one CR is stored whole,
    // then the bytes after its CR (if any) are stored again one place
    // further left; the reads and stores stay inside both buffers because
    // 33 bytes remain. Groups with several CRs go byte by byte.
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CARRIAGE_RETURN));
    while (end - from >= 33) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        if ((mask & (mask - 1)) != 0) {
            for (unsigned i = 0; i < 16; ++i) {
                to[0] = from[i];
                to += from[i] != CARRIAGE_RETURN;
            }
            from += 16;
            continue;
        }
        const unsigned at = mask != 0 ? static_cast<unsigned>(__builtin_ctz(mask)) : 16u;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + 1)));
        to += 16 - (mask != 0);
        from += 16;
    }
#endif
    for (; from < end; ++from) {
        *to = *from;
        to += *from != CARRIAGE_RETURN;
    }
    return static_cast<size_t>(to - text);
}

void dos_files_reset()
{
    for (dos_open_file& f : dos_files.files) {
        if (f.descriptor >= 0)
            close(f.descriptor);
        f = dos_open_file{};
    }
}

namespace {
// DOS separates directories with "\": the host's name has "/" there.
std::string host_name(const char* name)
{
    std::string path(name);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}
} // namespace

bool pc_dos_file_status(const char* name, pc_file_status* status)
{
    struct stat st {};
    if (stat(host_name(name).c_str(), &st) != 0)
        return false;
    status->size = S_ISREG(st.st_mode) ? static_cast<pc_far_size>(st.st_size) : 0;
    status->regular = S_ISREG(st.st_mode);
    return true;
}

int16_t pc_dos_open_text(const char* name)
{
    for (size_t h = 0; h < DOS_FILE_HANDLES; ++h) {
        dos_open_file& f = dos_files.files[h];
        if (f.descriptor >= 0)
            continue;
        // O_NONBLOCK: a name that turned into a FIFO since its status was read
        // must not hang the open; it is refused just below.
        const int fd = open(host_name(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return -1;
        }
        f = dos_open_file{};
        f.descriptor = fd;
        return static_cast<int16_t>(h);
    }
    return -1; // no free handle
}

uint16_t pc_dos_read(int16_t handle, void* buffer, uint16_t count)
{
    dos_open_file* f = file_of(handle);
    if (f == nullptr)
        return 0;
    uint8_t* to = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (f->served == f->held) {
            if (f->ended)
                break;
            refill(handle);
            if (f->held == 0)
                break;
        }
        const size_t run = std::min<size_t>(count - done, f->held - f->served);
        std::memcpy(to + done, dos_files.blocks[handle] + f->served, run);
        f->served += run;
        done += run;
    }
    return static_cast<uint16_t>(done);
}

void pc_dos_close(int16_t handle)
{
    dos_open_file* f = file_of(handle);
    if (f == nullptr)
        return;
    close(f->descriptor);
    *f = dos_open_file{};
}
