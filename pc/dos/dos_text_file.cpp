// Files read in text mode: INT 21h AH=3Dh open (read access), 3Fh read,
// 3Eh close, with the C library's text layer on top: every CR is dropped
// and a Ctrl-Z ends the file (nothing after it is returned).
#include "pc.h"

namespace {

enum : uint16_t {
    MAX_HANDLES = 20,          // the handles of one DOS process
    END_OF_TEXT = 0x1A,        // Ctrl-Z
};

struct text_file_state {
    bool ended[MAX_HANDLES]; // a Ctrl-Z was met on this handle
};
text_file_state text_files = {};

// INT 21h AH=3Fh: the bytes read, 0 at the end or on an error.
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count)
{
    uint16_t ax = 0x3F00;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(handle), "c"(count), "d"(buffer)
                 : "memory");
    return failed ? 0 : ax;
}

} // namespace

int16_t pc_dos_open_text(const char* name)
{
    uint16_t ax = 0x3D00; // read access
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(name) : "memory");
    if (failed)
        return -1;
    if (ax < MAX_HANDLES)
        text_files.ended[ax] = false;
    return static_cast<int16_t>(ax);
}

uint16_t pc_dos_read(int16_t handle, void* buffer, uint16_t count)
{
    if (handle < 0)
        return 0;
    const uint16_t h = static_cast<uint16_t>(handle);
    if (h < MAX_HANDLES && text_files.ended[h])
        return 0;
    uint8_t* const out = static_cast<uint8_t*>(buffer);
    uint16_t kept = 0;
    // Refill until the count is reached: dropped CRs leave room behind.
    while (kept < count) {
        const uint16_t got = dos_read(h, out + kept, static_cast<uint16_t>(count - kept));
        if (got == 0)
            break;
        // Squeeze the new bytes in place: the write index never passes
        // the read index.
        const uint16_t end = static_cast<uint16_t>(kept + got);
        for (uint16_t i = kept; i < end; ++i) {
            const uint8_t c = out[i];
            if (c == END_OF_TEXT) {
                if (h < MAX_HANDLES)
                    text_files.ended[h] = true;
                return kept;
            }
            if (c != '\r')
                out[kept++] = c;
        }
    }
    return kept;
}

void pc_dos_close(int16_t handle)
{
    if (handle < 0)
        return;
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "cc", "memory");
}
