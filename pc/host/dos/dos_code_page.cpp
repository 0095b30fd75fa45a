#include "dos/dos_code_page.h"

#include <cstring>
#include <memory>

#include "video/cp437.h"

namespace {

enum : uint8_t {
    LINE_FEED = 10,
};

// A character code page 437 lacks, and what is shown for it: code page 437
// bytes no longer than the character's UTF-8 sequence.
struct stand_in {
    char32_t character;
    const char* text;
};

// Sorted by character.
const stand_in STAND_INS[] = {
    {0x00A0, " "},      // no-break space
    {0x00A6, "|"},      // broken bar
    {0x00A9, "c"},      // copyright sign
    {0x00AD, ""},       // soft hyphen: shown only where a line breaks
    {0x00AE, "R"},      // registered sign
    {0x00B3, "3"},      // superscript three
    {0x00B4, "'"},      // acute accent
    {0x00B9, "1"},      // superscript one
    {0x00BE, "\xAC"},   // three quarters: one quarter's glyph is the closest
    {0x00C0, "A"}, {0x00C1, "A"}, {0x00C2, "A"}, {0x00C3, "A"},
    {0x00C8, "E"}, {0x00CA, "E"}, {0x00CB, "E"},
    {0x00CC, "I"}, {0x00CD, "I"}, {0x00CE, "I"}, {0x00CF, "I"},
    {0x00D0, "D"},
    {0x00D2, "O"}, {0x00D3, "O"}, {0x00D4, "O"}, {0x00D5, "O"},
    {0x00D7, "x"},      // multiplication sign
    {0x00D8, "O"},
    {0x00D9, "U"}, {0x00DA, "U"}, {0x00DB, "U"},
    {0x00DD, "Y"},
    {0x00E3, "a"},
    {0x00F0, "d"},
    {0x00F5, "o"},
    {0x00F8, "o"},
    {0x00FD, "y"},
    {0x0152, "OE"}, {0x0153, "oe"},
    {0x0160, "S"}, {0x0161, "s"},
    {0x0178, "Y"},
    {0x017D, "Z"}, {0x017E, "z"},
    {0x02C6, "^"},      // modifier circumflex
    {0x02DC, "~"},      // small tilde
    {0x2002, " "}, {0x2003, " "}, {0x2004, " "}, {0x2005, " "}, {0x2006, " "},
    {0x2007, " "}, {0x2008, " "}, {0x2009, " "}, {0x200A, " "}, // spaces of other widths
    {0x200B, ""}, {0x200C, ""}, {0x200D, ""}, // zero-width space and joiners
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"}, // hyphens, dashes
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, // single quotes
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, // double quotes
    {0x2020, "+"},      // dagger
    {0x2026, "..."},    // ellipsis
    {0x202F, " "},      // narrow no-break space
    {0x2030, "%"},      // per mille
    {0x2032, "'"}, {0x2033, "\""}, // primes
    {0x2039, "<"}, {0x203A, ">"},  // single angle quotes
    {0x2060, ""},       // word joiner
    {0x20AC, "EUR"},    // euro sign
    {0x2122, "TM"},     // trade mark
    {0x2212, "-"},      // minus sign
    {0x2215, "/"},      // division slash
    {0x2501, "\xC4"}, {0x2503, "\xB3"}, // heavy lines as light ones
    {0x2504, "\xC4"}, {0x2505, "\xC4"}, {0x2506, "\xB3"}, {0x2507, "\xB3"}, // dashed lines
    {0x2508, "\xC4"}, {0x2509, "\xC4"}, {0x250A, "\xB3"}, {0x250B, "\xB3"},
    {0x250F, "\xDA"}, {0x2513, "\xBF"}, {0x2517, "\xC0"}, {0x251B, "\xD9"}, // heavy corners
    {0x2523, "\xC3"}, {0x252B, "\xB4"}, {0x2533, "\xC2"}, {0x253B, "\xC1"}, {0x254B, "\xC5"},
    {0x256D, "\xDA"}, {0x256E, "\xBF"}, {0x256F, "\xD9"}, {0x2570, "\xC0"}, // rounded corners
    {0x25CF, "\x07"},   // black circle: the bullet
    {0x2713, "v"}, {0x2714, "v"}, // check marks
    {0x2717, "x"}, {0x2718, "x"}, // ballot crosses
    {0xFEFF, ""},       // byte order mark
};

const stand_in* find_stand_in(char32_t c)
{
    size_t low = 0;
    size_t high = sizeof STAND_INS / sizeof STAND_INS[0];
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (STAND_INS[middle].character < c)
            low = middle + 1;
        else
            high = middle;
    }
    const size_t count = sizeof STAND_INS / sizeof STAND_INS[0];
    return low < count && STAND_INS[low].character == c ? &STAND_INS[low] : nullptr;
}

// The code of a character in code page 437 (its glyph); ASCII as it is.
std::optional<uint8_t> cp437_code(char32_t c)
{
    if (c < 0x80)
        return static_cast<uint8_t>(c);
    const int code = cp437_from_unicode(c);
    if (code < 0)
        return std::nullopt;
    return static_cast<uint8_t>(code);
}

// One glyph per code; codes 0-255 as one-byte texts.
struct code_texts {
    char bytes[256];
};
constexpr code_texts make_code_texts()
{
    code_texts t{};
    for (unsigned i = 0; i < 256; ++i)
        t.bytes[i] = static_cast<char>(i);
    return t;
}
constexpr code_texts CODE_TEXTS = make_code_texts();

// The capitals of codes 80h to A5h: DOS's upper-case table for code page
// 437, except that e acute takes the capital the code page has for it
// (DOS's table drops its accent). The codes after them are their own
// capitals.
const uint8_t UPPER_80_TO_A5[] = {
    0x80, 0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,
};

} // namespace

bool cp437_name_letter(uint8_t code)
{
    return (code >= 0x80 && code <= 0xA5) || (code >= 0xE0 && code <= 0xEE && code != 0xEC);
}

utf8_sequence decode_utf8(const uint8_t* bytes, size_t available)
{
    const uint8_t b0 = bytes[0];
    if (b0 < 0x80)
        return {utf8_sequence::valid, 1, b0};
    uint8_t length;
    char32_t c;
    char32_t smallest;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1Fu, smallest = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0Fu, smallest = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07u, smallest = 0x10000;
    } else {
        return {utf8_sequence::invalid, 1, 0};
    }
    for (uint8_t i = 1; i < length; ++i) {
        if (i >= available)
            return {utf8_sequence::incomplete, i, 0};
        const uint8_t b = bytes[i];
        if ((b & 0xC0u) != 0x80)
            return {utf8_sequence::invalid, 1, 0};
        c = (c << 6) | (b & 0x3Fu);
        // Overlong forms, surrogates and values past U+10FFFF show in the
        // second byte already.
        if (i == 1) {
            const char32_t top = c << 6 * (length - 2);
            if (top < smallest || (top >= 0xD800 && top <= 0xDFFF) || top > 0x10FFFF)
                return {utf8_sequence::invalid, 1, 0};
        }
    }
    return {utf8_sequence::valid, length, c};
}

namespace {
// Eight bytes as one word, to test them for ASCII at once.
uint64_t word_at(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
constexpr uint64_t HIGH_BITS = 0x8080808080808080u;

// The sequences of two and three bytes, which most text beyond ASCII is
// made of, decoded in line where they are whole and valid: their length,
// and the character in c; 0 for every other case, which decode_utf8
// decides.
inline unsigned short_sequence(const uint8_t* bytes, size_t available, char32_t& c)
{
    const uint8_t b0 = bytes[0];
    if (b0 >= 0xC2 && b0 < 0xE0) {
        if (available < 2 || (bytes[1] & 0xC0u) != 0x80)
            return 0;
        c = static_cast<char32_t>(b0 & 0x1Fu) << 6 | (bytes[1] & 0x3Fu);
        return 2;
    }
    if (b0 >= 0xE0 && b0 < 0xF0 && available >= 3) {
        // The second byte rules out the overlong forms (after E0h) and the
        // surrogates (after EDh).
        const uint8_t b1 = bytes[1];
        const uint8_t lowest = b0 == 0xE0 ? 0xA0 : 0x80;
        const uint8_t highest = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < lowest || b1 > highest || (bytes[2] & 0xC0u) != 0x80)
            return 0;
        c = static_cast<char32_t>(b0 & 0x0Fu) << 12 | static_cast<char32_t>(b1 & 0x3Fu) << 6 | (bytes[2] & 0x3Fu);
        return 3;
    }
    return 0;
}
} // namespace

size_t utf8_valid_length(const uint8_t* bytes, size_t length)
{
    size_t i = 0;
    while (i < length) {
        while (length - i >= 8 && (word_at(bytes + i) & HIGH_BITS) == 0)
            i += 8;
        while (i < length && bytes[i] < 0x80)
            ++i;
        if (i >= length)
            break;
        char32_t c;
        if (const unsigned n = short_sequence(bytes + i, length - i, c)) {
            i += n;
            continue;
        }
        const utf8_sequence s = decode_utf8(bytes + i, length - i);
        if (s.kind != utf8_sequence::valid)
            return i;
        i += s.length;
    }
    return length;
}

bool is_utf8(const uint8_t* bytes, size_t length)
{
    return utf8_valid_length(bytes, length) == length;
}

std::string_view cp437_text_of(char32_t character)
{
    if (const stand_in* s = find_stand_in(character))
        return s->text;
    if (character >= 0x0300 && character <= 0x036F)
        return {}; // a combining accent: its letter stands without it
    const std::optional<uint8_t> code = cp437_code(character);
    if (code && *code != LINE_FEED)
        return {&CODE_TEXTS.bytes[*code], 1};
    return {&CODE_TEXTS.bytes[CP437_MARKER], 1};
}

uint8_t dos_upper(uint8_t code)
{
    if (code >= 'a' && code <= 'z')
        return static_cast<uint8_t>(code - 'a' + 'A');
    if (code >= 0x80 && code <= 0xA5)
        return UPPER_80_TO_A5[code - 0x80];
    return code;
}

std::optional<std::string> cp437_name(std::string_view host_name)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(host_name.data());
    for (size_t i = 0; i < host_name.size();) {
        const utf8_sequence s = decode_utf8(bytes + i, host_name.size() - i);
        if (s.kind != utf8_sequence::valid)
            return std::nullopt;
        i += s.length;
        const std::optional<uint8_t> code = cp437_code(s.character);
        if (!code)
            return std::nullopt;
        const bool picture = s.character >= 0x80 && *code < 0x80; // codes 01h-1Fh and 7Fh
        if (picture || (*code >= 0x80 && !cp437_name_letter(*code)))
            return std::nullopt;
        out += static_cast<char>(dos_upper(*code));
    }
    return out;
}

std::string dos_compare_form(std::string_view name)
{
    if (std::optional<std::string> cp437 = cp437_name(name))
        return *cp437;
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

namespace {
// What cp437_text_of gives for a character, held for every character of
// the Basic Multilingual Plane: a text is decoded a character at a time,
// and the table answers without a search.
struct glyph_text {
    uint8_t length;
    char bytes[3];
};

const glyph_text* plane_texts()
{
    static const std::unique_ptr<glyph_text[]> texts = [] {
        std::unique_ptr<glyph_text[]> t(new glyph_text[0x10000]);
        for (char32_t c = 0; c < 0x10000; ++c) {
            const std::string_view text = cp437_text_of(c);
            t[c].length = static_cast<uint8_t>(text.size());
            for (size_t i = 0; i < text.size(); ++i) // at most 3 bytes from U+0800 on, fewer below
                t[c].bytes[i] = text[i];
        }
        return t;
    }();
    return texts.get();
}

uint8_t* put_character(const glyph_text* texts, char32_t c, uint8_t* to)
{
    if (c < 0x10000) {
        const glyph_text& g = texts[c];
        // Mostly one glyph; nothing only for a character that takes no room.
        if (g.length == 1) {
            *to = static_cast<uint8_t>(g.bytes[0]);
            return to + 1;
        }
        for (uint8_t k = 0; k < g.length; ++k)
            to[k] = static_cast<uint8_t>(g.bytes[k]);
        return to + g.length;
    }
    for (const char byte : cp437_text_of(c))
        *to++ = static_cast<uint8_t>(byte);
    return to;
}
} // namespace

size_t cp437_from_utf8(const uint8_t* text, size_t length, bool ended, utf8_carry& carry, uint8_t* out)
{
    const glyph_text* const texts = plane_texts();
    uint8_t* to = out;
    size_t i = 0; // bytes of text used
    if (carry.length != 0) {
        // The sequences that start in the carried bytes, finished with the
        // first bytes of text.
        uint8_t joined[sizeof carry.bytes + 3];
        const size_t carried = carry.length;
        const size_t taken = length < 3 ? length : 3;
        std::memcpy(joined, carry.bytes, carried);
        for (size_t k = 0; k < taken; ++k)
            joined[carried + k] = text[k];
        const size_t total = carried + taken;
        carry.length = 0;
        size_t at = 0;
        while (at < carried) {
            const utf8_sequence s = decode_utf8(joined + at, total - at);
            if (s.kind == utf8_sequence::incomplete && !ended) {
                // The text is too short to finish it: all of it is carried on.
                carry.length = static_cast<uint8_t>(total - at);
                std::memcpy(carry.bytes, joined + at, carry.length);
                return static_cast<size_t>(to - out);
            }
            if (s.kind == utf8_sequence::valid) {
                to = put_character(texts, s.character, to);
                at += s.length;
            } else {
                *to++ = CP437_MARKER;
                at += 1;
            }
        }
        i = at - carried;
    }
    while (i < length) {
        while (length - i >= 8 && (word_at(text + i) & HIGH_BITS) == 0) {
            std::memcpy(to, text + i, 8);
            to += 8;
            i += 8;
        }
        while (i < length && text[i] < 0x80)
            *to++ = text[i++];
        if (i >= length)
            break;
        char32_t c;
        if (const unsigned n = short_sequence(text + i, length - i, c)) {
            to = put_character(texts, c, to);
            i += n;
            continue;
        }
        const utf8_sequence s = decode_utf8(text + i, length - i);
        if (s.kind == utf8_sequence::incomplete && !ended) {
            carry.length = static_cast<uint8_t>(length - i);
            std::memcpy(carry.bytes, text + i, carry.length);
            break;
        }
        if (s.kind == utf8_sequence::valid) {
            to = put_character(texts, s.character, to);
            i += s.length;
        } else {
            *to++ = CP437_MARKER;
            i += 1;
        }
    }
    return static_cast<size_t>(to - out);
}
