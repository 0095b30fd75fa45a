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
#include "dos/dos_memory.h"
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

// Whether bytes hold one above 7Fh: the first such block of a file decides
// whether it is read as UTF-8. Sixteen bytes at a time, four at once.
bool has_high_bytes(const uint8_t* bytes, size_t length)
{
    size_t i = 0;
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (; length - i >= 64; i += 64) {
        const auto* v = reinterpret_cast<const __m128i*>(bytes + i);
        any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                             _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3))));
    }
    if (_mm_movemask_epi8(any) != 0)
        return true;
#endif
    uint8_t rest = 0;
    for (; i < length; ++i)
        rest |= bytes[i];
    return rest >= 0x80;
}

// How far the check for UTF-8 looks into a file (from its start): as far
// as the program can load, which is the block it has taken for the text,
// else the memory it could take.
uint64_t utf8_check_reach()
{
    return dos_memory.mapped != 0 ? dos_memory.mapped : pc_dos_free_far_memory();
}

// The text-mode bytes of a block in code page 437, from UTF-8: written into
// the raw buffer, which the text-mode pass has finished with, and back.
size_t block_to_code_page(dos_open_file& f, uint8_t* block, size_t held)
{
    const size_t kept = cp437_from_utf8(block, held, f.ended, f.carry, dos_files.raw);
    std::memcpy(block, dos_files.raw, kept);
    return kept;
}

// Reads the next block of the file and turns it into text-mode bytes, and
// a UTF-8 file's into code page 437.
void refill(int16_t handle)
{
    dos_open_file& f = dos_files.files[handle];
    uint8_t* const block = dos_files.blocks[handle];
    f.served = 0;
    f.held = 0;
    while (!f.ended && f.held == 0) {
        // The display's turn, once a block: the program's work on a block's
        // pieces between two refills takes far less than a frame.
        host_busy();
        // Room is left for a character carried from the last block, which
        // the next one finishes.
        ssize_t got = read(f.descriptor, dos_files.raw, DOS_FILE_BLOCK - f.carry.length);
        if (got < 0 && errno == EINTR) {
            host_busy_interrupted();
            continue;
        }
        if (got <= 0) {
            f.ended = true; // end of file, or a read error: both end the file
            break;
        }
        const size_t length = static_cast<size_t>(got);
        if (f.form == dos_text_form::undecided && has_high_bytes(dos_files.raw, length))
            f.form = dos_rest_is_utf8(f.descriptor, dos_files.raw, length, utf8_check_reach(), block)
                         ? dos_text_form::utf8
                         : dos_text_form::bytes;
        bool ctrl_z = false;
        f.held = dos_text_mode(dos_files.raw, length, block, ctrl_z);
        if (ctrl_z)
            f.ended = true;
        if (f.form == dos_text_form::utf8 && (f.carry.length != 0 || f.ended || has_high_bytes(block, f.held)))
            f.held = block_to_code_page(f, block, f.held);
    }
    // A character cut short by the end of the file: its bytes as markers.
    if (f.ended && f.carry.length != 0)
        f.held += cp437_from_utf8(dos_files.raw, 0, true, f.carry, block + f.held);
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

bool dos_rest_is_utf8(int descriptor, const uint8_t* raw, size_t length, uint64_t checked, uint8_t* scratch)
{
    // A sequence cut by the end of the bytes in hand waits for the next
    // ones; anything else that is not UTF-8 decides at once.
    const auto checked_up_to = [](const uint8_t* bytes, size_t count, size_t& tail) {
        const size_t valid = utf8_valid_length(bytes, count);
        tail = count - valid;
        return tail == 0 || decode_utf8(bytes + valid, tail).kind == utf8_sequence::incomplete;
    };
    if (const void* mark = std::memchr(raw, END_OF_FILE_MARK, length)) {
        const size_t text = static_cast<size_t>(static_cast<const uint8_t*>(mark) - raw);
        return is_utf8(raw, text);
    }
    size_t tail = 0;
    if (!checked_up_to(raw, length, tail))
        return false;
    std::memcpy(scratch, raw + length - tail, tail);
    const off_t start = lseek(descriptor, 0, SEEK_CUR);
    uint64_t position = start < 0 ? checked : static_cast<uint64_t>(start);
    while (position < checked) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(DOS_FILE_BLOCK - tail, checked - position));
        host_busy(); // the check may read the whole file
        const ssize_t got = pread(descriptor, scratch + tail, wanted, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR) {
            host_busy_interrupted();
            continue;
        }
        if (got <= 0)
            return tail == 0; // the end of the file (or of what can be read): a cut sequence is broken
        position += static_cast<uint64_t>(got);
        size_t count = tail + static_cast<size_t>(got);
        if (const void* mark = std::memchr(scratch + tail, END_OF_FILE_MARK, static_cast<size_t>(got))) {
            count = static_cast<size_t>(static_cast<const uint8_t*>(mark) - scratch);
            return is_utf8(scratch, count);
        }
        if (!checked_up_to(scratch, count, tail))
            return false;
        std::memmove(scratch, scratch + count - tail, tail);
    }
    return true; // as far as the program can load; a character cut there counts as whole
}

void dos_files_reset(const dos_files_config& config)
{
    dos_files.config = config;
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
        f.form = dos_files.config.text;
        return static_cast<int16_t>(h);
    }
    dos_files.last_error = EMFILE;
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
