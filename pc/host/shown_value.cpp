/*
 * Rewrites an outside value for an error line: printable ASCII and whole UTF-8 characters pass
 * through, and every other byte becomes \xHH.
 */
#include "shown_value.h"

std::string shown_value(const std::string& value)
{
    std::string shown;
    const auto escape = [&shown](unsigned char byte) {
        static const char hex[] = "0123456789abcdef";
        shown += "\\x";
        shown += hex[byte >> 4];
        shown += hex[byte & 0xF];
    };
    for (size_t i = 0; i < value.size();) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                escape(byte);
            else
                shown += static_cast<char>(byte);
            ++i;
            continue;
        }
        // One UTF-8 character, whole and shortest, and no C1 control.
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        char32_t c = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
        bool whole = length != 0 && byte < 0xF5 && i + length <= value.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(value[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80 decodes to 0, below 0x800, so it is escaped; C2 85 decodes to 0x85, a C1
        // control below 0xA0, so it is escaped too.
        if (whole && c >= shortest[length] && c >= 0xA0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
            shown.append(value, i, length);
            i += length;
        } else {
            // Only the lead byte is escaped; the bytes after it are examined again, each as a
            // start of its own.
            escape(byte);
            ++i;
        }
    }
    return shown;
}
