// The UTF-8 text layer on arbitrary bytes cut into arbitrary reads: the
// code page 437 text is never longer than the bytes, keeps every line end
// and makes none, and is the same however the reads cut the characters;
// the check whether a file is UTF-8 agrees with the bytes up to a Ctrl-Z,
// wherever the bytes in hand end and the rest is read from the file; and
// the fast paths agree with the plain decoder.
//
// Input: the number of cuts n (the low four bits of the first byte), n
// bytes each the length of a read (the rest of the text is the last read),
// then the text.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dos/dos_code_page.h"
#include "dos/dos_files.h"
#include "fuzz_machine.h"

namespace {

size_t line_ends(const uint8_t* bytes, size_t length) { return static_cast<size_t>(std::count(bytes, bytes + length, 10)); }

std::vector<uint8_t> in_one_read(const uint8_t* text, size_t length)
{
    std::vector<uint8_t> out(length);
    utf8_carry carry;
    out.resize(cp437_from_utf8(text, length, true, carry, out.data()));
    if (carry.length != 0)
        fuzz_fault("bytes carried past the end of the text");
    return out;
}

std::vector<uint8_t> in_reads(const uint8_t* text, size_t length, const std::vector<size_t>& reads)
{
    std::vector<uint8_t> out;
    utf8_carry carry;
    size_t at = 0;
    for (size_t r = 0; r <= reads.size(); ++r) {
        const size_t n = r < reads.size() ? std::min(reads[r], length - at) : length - at;
        const bool last = r == reads.size();
        // The read's bytes in a buffer of their own, so that a look past
        // them is caught.
        const std::vector<uint8_t> piece(text + at, text + at + n);
        std::vector<uint8_t> converted(carry.length + n);
        const size_t carried = carry.length;
        const size_t made = cp437_from_utf8(piece.data(), n, last, carry, converted.data());
        if (made > carried + n)
            fuzz_fault("a read made longer than its bytes and the carried ones");
        if (carry.length > 3)
            fuzz_fault("more than three bytes carried");
        out.insert(out.end(), converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(made));
        at += n;
    }
    return out;
}

// The text as the plain decoder reads it, a character at a time: the code
// page text and the length of the valid start, for the fast paths to match.
std::vector<uint8_t> one_by_one(const uint8_t* text, size_t length, size_t& valid)
{
    std::vector<uint8_t> out;
    valid = length;
    for (size_t i = 0; i < length;) {
        const utf8_sequence s = decode_utf8(text + i, length - i);
        if (s.kind != utf8_sequence::valid) {
            valid = std::min(valid, i);
            out.push_back(CP437_MARKER);
            i += 1;
            continue;
        }
        if (s.character < 0x80)
            out.push_back(static_cast<uint8_t>(s.character));
        else
            for (const char byte : cp437_text_of(s.character))
                out.push_back(static_cast<uint8_t>(byte));
        i += s.length;
    }
    return out;
}

// The check of a file, with the bytes in hand ending at in_hand and the
// file read on to its end.
bool checked_as_a_file(const uint8_t* text, size_t length, size_t in_hand)
{
    const int fd = memfd_create("text", MFD_CLOEXEC);
    if (fd < 0)
        fuzz_fault("no memory file");
    if (write(fd, text, length) != static_cast<ssize_t>(length) || lseek(fd, static_cast<off_t>(in_hand), SEEK_SET) < 0)
        fuzz_fault("memory file not written");
    static uint8_t scratch[DOS_FILE_BLOCK];
    const bool utf8 = dos_rest_is_utf8(fd, text, in_hand, UINT64_MAX, scratch);
    close(fd);
    return utf8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t cuts = std::min<size_t>(data[0] & 0x0Fu, size - 1);
    std::vector<size_t> reads(data + 1, data + 1 + cuts);
    const uint8_t* const text = data + 1 + cuts;
    const size_t length = size - 1 - cuts;

    const std::vector<uint8_t> whole = in_one_read(text, length);
    if (whole.size() > length)
        fuzz_fault("the code page text is longer than the UTF-8 text");
    if (line_ends(whole.data(), whole.size()) != line_ends(text, length))
        fuzz_fault("line ends made or lost");
    if (in_reads(text, length, reads) != whole)
        fuzz_fault("the reads cut the text into another code page text");

    size_t plain_valid = 0;
    if (one_by_one(text, length, plain_valid) != whole)
        fuzz_fault("the code page text differs from the plain decoder's");
    const size_t valid = utf8_valid_length(text, length);
    if (valid != plain_valid)
        fuzz_fault("the valid start differs from the plain decoder's");
    if (valid > length || is_utf8(text, length) != (valid == length) ||
        (valid < length && decode_utf8(text + valid, length - valid).kind == utf8_sequence::valid))
        fuzz_fault("the valid start of the text is not where it ends");

    const uint8_t* const ctrl_z = static_cast<const uint8_t*>(std::memchr(text, 26, length));
    const size_t text_end = ctrl_z != nullptr ? static_cast<size_t>(ctrl_z - text) : length;
    const size_t in_hand = std::min(reads.empty() ? length : reads[0], length);
    if (checked_as_a_file(text, length, in_hand) != is_utf8(text, text_end))
        fuzz_fault("the file's check disagrees with the bytes up to a Ctrl-Z");
    return 0;
}
