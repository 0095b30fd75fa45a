// Code page 437 over a UTF-8 host, as a DOS code-page driver would give it:
// UTF-8 text and names read as the PC's characters, a close stand-in for a
// character the code page lacks, and DOS's own upper-case table.
#ifndef PC_HOST_DOS_CODE_PAGE_H
#define PC_HOST_DOS_CODE_PAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum : uint8_t {
    // Shown for a character that has neither a glyph nor a stand-in, and for
    // each byte of a broken sequence: the PC's diamond, the glyph nearest to
    // the replacement character.
    CP437_MARKER = 0x04,
};

// One UTF-8 sequence at the start of bytes.
struct utf8_sequence {
    enum kind_t { valid, invalid, incomplete } kind;
    uint8_t length;   // valid: bytes of the sequence; invalid: 1; incomplete: bytes present
    char32_t character; // valid only
};
utf8_sequence decode_utf8(const uint8_t* bytes, size_t available);

// Whether bytes hold nothing but whole, valid UTF-8 sequences.
bool is_utf8(const uint8_t* bytes, size_t length);

// The length of the longest start of bytes that holds only whole, valid
// UTF-8 sequences: length when they all are.
size_t utf8_valid_length(const uint8_t* bytes, size_t length);

// The character as code page 437 shows it: its glyph, else its stand-in,
// else the marker. Never longer than the character's UTF-8 sequence, never
// a line end (code 10), and empty for a character that takes no room (a
// byte order mark, a combining accent, a zero-width space).
std::string_view cp437_text_of(char32_t character);

// The bytes of a UTF-8 sequence that a read cut short, kept until the next
// read brings the rest.
struct utf8_carry {
    uint8_t bytes[3] = {};
    uint8_t length = 0;
};

// UTF-8 text as code page 437, read by read: each character as
// cp437_text_of shows it, and each byte of a broken sequence as the marker.
// A sequence cut by the end of text is kept in carry and finished with the
// next text; with ended (no text follows) it is broken. Writes at most
// carry.length + length bytes to out, which must not overlap text; line
// ends stay as they are, one for one. Returns the bytes written.
size_t cp437_from_utf8(const uint8_t* text, size_t length, bool ended, utf8_carry& carry, uint8_t* out);

// Upper case in code page 437: letters with a capital in the code page
// take it, the others the capital without the accent, as DOS's table has
// them.
uint8_t dos_upper(uint8_t code);

// The characters above 7Fh taken in a name: the accented letters and the
// currency signs of 80h-A5h, and the Greek letters with sharp s and micro.
bool cp437_name_letter(uint8_t code);

// A host name in code page 437 as DOS would hold it: each character's code,
// in upper case; nullopt when the name is not valid UTF-8 or holds a
// character code page 437 lacks.
std::optional<std::string> cp437_name(std::string_view host_name);

// The form in which names are compared without regard to letter case:
// the code page 437 name where there is one, else the host name with its
// ASCII letters in upper case.
std::string dos_compare_form(std::string_view name);

#endif
