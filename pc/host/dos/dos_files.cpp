// DOS file services over the host's files. A name is a regular file or it
// cannot be opened: directories, devices (character and block), FIFOs and
// sockets are refused by the status, so nothing ever blocks on a read.
#include "dos/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "busy.h"
#include "dos/dos_names.h"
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
        host_busy(); // a file of CRs alone is many blocks for one read
        ssize_t got = read(f.descriptor, dos_files.raw, DOS_FILE_BLOCK);
        if (got < 0 && errno == EINTR) {
            host_busy_interrupted();
            continue;
        }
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

namespace {
size_t drop_carriage_returns_bytewise(const uint8_t* from, const uint8_t* end, uint8_t* to)
{
    uint8_t* const start = to;
    for (; from < end; ++from) {
        *to = *from;
        to += *from != CARRIAGE_RETURN;
    }
    return static_cast<size_t>(to - start);
}

#if defined(__x86_64__) || defined(__i386__)
// For each pattern of CRs among eight bytes: where the kept bytes come from,
// in order, and how many there are. A group of eight is gathered with one
// byte shuffle and stored whole; the next group's store lands just after the
// kept bytes and overwrites the rest.
struct eight_byte_gather {
    uint64_t sources[256]; // byte k: index of the k-th kept byte
    uint8_t kept[256];
};

constexpr eight_byte_gather make_gather()
{
    eight_byte_gather g{};
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        unsigned k = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((pattern >> i & 1u) == 0)
                g.sources[pattern] |= static_cast<uint64_t>(i) << (8 * k++);
        }
        g.kept[pattern] = static_cast<uint8_t>(k);
    }
    return g;
}
constexpr eight_byte_gather GATHER = make_gather();

__attribute__((target("ssse3"))) size_t drop_carriage_returns_ssse3(const uint8_t* from, const uint8_t* end,
                                                                      uint8_t* to)
{
    uint8_t* const start = to;
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CARRIAGE_RETURN));
    const uint64_t upper_half = 0x0808080808080808u; // the second group's sources are 8 further on
    // Stores reach 8 bytes past the kept ones; the output never runs ahead
    // of the input, so 16 remaining input bytes keep them inside the text.
    while (end - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const unsigned pattern = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        const unsigned low = pattern & 0xFFu;
        const unsigned high = pattern >> 8;
        const __m128i sources = _mm_set_epi64x(static_cast<long long>(GATHER.sources[high] + upper_half),
                                               static_cast<long long>(GATHER.sources[low]));
        const __m128i gathered = _mm_shuffle_epi8(bytes, sources);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), gathered);
        to += GATHER.kept[low];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_unpackhi_epi64(gathered, gathered));
        to += GATHER.kept[high];
        from += 16;
    }
    return static_cast<size_t>(to - start) + drop_carriage_returns_bytewise(from, end, to);
}

#if defined(__x86_64__)
// Where the processor can compress the bytes of a vector by a mask, 64 bytes
// are done with one compare, one compress and one store.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) size_t
drop_carriage_returns_avx512(const uint8_t* from, const uint8_t* end, uint8_t* to)
{
    uint8_t* const start = to;
    const __m512i cr = _mm512_set1_epi8(static_cast<char>(CARRIAGE_RETURN));
    // Each store is 64 bytes whatever was kept; as above, the output never
    // runs ahead of the input, so the stores stay inside the text.
    while (end - from >= 64) {
        const __m512i bytes = _mm512_loadu_si512(from);
        const __mmask64 keep = _mm512_cmpneq_epi8_mask(bytes, cr);
        _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(keep, bytes));
        to += _mm_popcnt_u64(keep);
        from += 64;
    }
    return static_cast<size_t>(to - start) + drop_carriage_returns_bytewise(from, end, to);
}
#endif
#endif

} // namespace

text_mode_width widest_text_mode_width()
{
#if defined(__x86_64__)
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt");
    if (avx512)
        return text_mode_width::avx512;
#endif
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        return text_mode_width::ssse3;
#endif
    return text_mode_width::bytes;
}

namespace {
size_t drop_carriage_returns(const uint8_t* from, const uint8_t* end, uint8_t* to, text_mode_width width)
{
    switch (width) {
#if defined(__x86_64__)
    case text_mode_width::avx512:
        return drop_carriage_returns_avx512(from, end, to);
#endif
#if defined(__x86_64__) || defined(__i386__)
    case text_mode_width::ssse3:
        return drop_carriage_returns_ssse3(from, end, to);
#endif
    default:
        return drop_carriage_returns_bytewise(from, end, to);
    }
}
} // namespace

size_t dos_text_mode(const uint8_t* raw, size_t length, uint8_t* text, bool& ctrl_z, text_mode_width width)
{
    ctrl_z = false;
    if (const void* mark = std::memchr(raw, END_OF_FILE_MARK, length)) {
        length = static_cast<size_t>(static_cast<const uint8_t*>(mark) - raw);
        ctrl_z = true;
    }
    return drop_carriage_returns(raw, raw + length, text, width);
}

void dos_files_reset()
{
    for (dos_open_file& f : dos_files.files) {
        if (f.descriptor >= 0)
            close(f.descriptor);
        f = dos_open_file{};
    }
    dos_files.last_error = 0;
}

namespace {
// The host's file a DOS name names: "\\" between directories, letter case
// and aliases as DOS takes them (host_path_of).
std::string host_name(const char* name) { return host_path_of(name); }
} // namespace

namespace {
// The bytes a file holds, read to its end: files made up as they are read
// (those under /proc) report a size of 0 whatever they hold. Counting stops
// past the largest block a program could take, which is all a size is
// needed for.
pc_far_size counted_size(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    const pc_far_size enough = pc_dos_free_far_memory() + 1;
    pc_far_size size = 0;
    while (size < enough) {
        host_busy();
        const ssize_t got = read(fd, dos_files.raw, DOS_FILE_BLOCK);
        if (got < 0 && errno == EINTR) {
            host_busy_interrupted();
            continue;
        }
        if (got <= 0)
            break;
        size += static_cast<pc_far_size>(got);
    }
    close(fd);
    return size;
}
} // namespace

// A status that is no regular file, as the reason it cannot be opened.
static int not_a_file_error(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : DOS_NOT_A_FILE;
}

bool pc_dos_file_status(const char* name, pc_file_status* status)
{
    const std::string path = host_name(name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        dos_files.last_error = errno;
        return false;
    }
    status->regular = S_ISREG(st.st_mode);
    status->size = 0;
    if (status->regular)
        status->size = st.st_size > 0 ? static_cast<pc_far_size>(st.st_size) : counted_size(path);
    else
        dos_files.last_error = not_a_file_error(st.st_mode);
    return true;
}

const char* dos_files_last_error()
{
    if (dos_files.last_error == DOS_NOT_A_FILE)
        return "not a regular file";
    return std::strerror(dos_files.last_error);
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
        if (fd < 0) {
            dos_files.last_error = errno;
            return -1;
        }
        struct stat st {};
        const bool status_read = fstat(fd, &st) == 0;
        if (!status_read || !S_ISREG(st.st_mode)) {
            dos_files.last_error = status_read ? not_a_file_error(st.st_mode) : errno;
            close(fd);
            return -1;
        }
        f = dos_open_file{};
        f.descriptor = fd;
        return static_cast<int16_t>(h);
    }
    dos_files.last_error = EMFILE;
    return -1; // no free handle
}

uint16_t pc_dos_read(int16_t handle, void* buffer, uint16_t count)
{
    host_busy();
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
