// DOS file services over the host's files. A name is a regular file or it
// cannot be opened: directories, devices (character and block), FIFOs and
// sockets are refused by the status, so nothing ever blocks on a read.
#include "dos_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    uint8_t* block = dos_files.blocks[handle];
    f.served = 0;
    f.held = 0;
    while (!f.ended && f.held == 0) {
        ssize_t got = read(f.descriptor, block, DOS_FILE_BLOCK);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            f.ended = true; // end of file, or a read error: both end the file
            break;
        }
        bool ctrl_z = false;
        f.held = dos_text_mode(block, static_cast<size_t>(got), ctrl_z);
        if (ctrl_z)
            f.ended = true;
    }
}
} // namespace

size_t dos_text_mode(uint8_t* block, size_t length, bool& ctrl_z)
{
    ctrl_z = false;
    if (const void* mark = std::memchr(block, END_OF_FILE_MARK, length)) {
        length = static_cast<size_t>(static_cast<const uint8_t*>(mark) - block);
        ctrl_z = true;
    }
    uint8_t* const end = block + length;
    uint8_t* to = static_cast<uint8_t*>(std::memchr(block, CARRIAGE_RETURN, length));
    if (to == nullptr)
        return length;
    const uint8_t* from = to + 1;
    while (from < end) {
        const uint8_t* cr = static_cast<const uint8_t*>(std::memchr(from, CARRIAGE_RETURN, static_cast<size_t>(end - from)));
        const uint8_t* stop = cr != nullptr ? cr : end;
        const size_t run = static_cast<size_t>(stop - from);
        std::memmove(to, from, run);
        to += run;
        from = stop + 1;
    }
    return static_cast<size_t>(to - block);
}

void dos_files_reset()
{
    for (dos_open_file& f : dos_files.files) {
        if (f.descriptor >= 0)
            close(f.descriptor);
        f = dos_open_file{};
    }
}

bool pc_dos_file_status(const char* name, pc_file_status* status)
{
    struct stat st {};
    if (stat(name, &st) != 0)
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
        const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
