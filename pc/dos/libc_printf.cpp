// Formatted output: sprintf, snprintf and vsnprintf with the conversions
// d i u x X c s %, the flags '-' and '0', a width and a precision (each a
// number or '*') and the lengths 'l' and 'h'. An integer precision is a
// minimum count of digits (then '0' is ignored); a string precision is a
// maximum count of characters.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace {

struct output {
    char* buffer;  // where the text goes
    size_t size;   // bytes available including the NUL; 0 for none
    size_t length; // characters produced so far (also those cut off)
};

void put(output& out, char c)
{
    if (out.length + 1 < out.size)
        out.buffer[out.length] = c;
    ++out.length;
}

void put_repeated(output& out, char c, int count)
{
    for (int i = 0; i < count; ++i)
        put(out, c);
}

struct conversion {
    bool left = false;      // '-': pad on the right
    bool zero = false;      // '0': pad numbers with zeros
    int width = 0;          // minimum field width
    int precision = -1;     // -1 when not given
};

// A field of 'length' characters from 'text' behind 'prefix' (a sign) and
// 'zeros' leading zeros.
void put_field(output& out, const conversion& c, const char* prefix, int zeros, const char* text, int length)
{
    const int prefix_length = static_cast<int>(strlen(prefix));
    const int total = prefix_length + zeros + length;
    const int padding = c.width > total ? c.width - total : 0;
    if (!c.left && !(c.zero && c.precision < 0))
        put_repeated(out, ' ', padding);
    for (int i = 0; i < prefix_length; ++i)
        put(out, prefix[i]);
    if (!c.left && c.zero && c.precision < 0)
        put_repeated(out, '0', padding);
    put_repeated(out, '0', zeros);
    for (int i = 0; i < length; ++i)
        put(out, text[i]);
    if (c.left)
        put_repeated(out, ' ', padding);
}

void put_number(output& out, const conversion& c, unsigned long value, bool negative, unsigned base, bool upper)
{
    char digits[12];
    int count = 0;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    while (value != 0) {
        digits[count++] = alphabet[value % base];
        value /= base;
    }
    // Most significant digit first.
    for (int i = 0; i < count / 2; ++i) {
        const char t = digits[i];
        digits[i] = digits[count - 1 - i];
        digits[count - 1 - i] = t;
    }
    // Zero is written as one digit, or none with a precision of 0.
    if (count == 0 && c.precision != 0)
        digits[count++] = '0';
    const int zeros = c.precision > count ? c.precision - count : 0;
    put_field(out, c, negative ? "-" : "", zeros, digits, count);
}

int read_count(const char*& f, va_list& args)
{
    if (*f == '*') {
        ++f;
        return va_arg(args, int);
    }
    int n = 0;
    while (*f >= '0' && *f <= '9')
        n = n * 10 + (*f++ - '0');
    return n;
}

} // namespace

extern "C" {

int vsnprintf(char* buffer, size_t size, const char* f, va_list args)
{
    output out = {buffer, size, 0};
    while (*f != 0) {
        if (*f != '%') {
            put(out, *f++);
            continue;
        }
        ++f;
        conversion c;
        for (;; ++f) {
            if (*f == '-')
                c.left = true;
            else if (*f == '0')
                c.zero = true;
            else if (*f != ' ' && *f != '+' && *f != '#')
                break;
        }
        c.width = read_count(f, args);
        if (c.width < 0) {
            c.left = true;
            c.width = -c.width;
        }
        if (*f == '.') {
            ++f;
            c.precision = read_count(f, args);
            if (c.precision < 0)
                c.precision = -1;
        }
        bool is_long = false;
        while (*f == 'l' || *f == 'h') {
            if (*f == 'l')
                is_long = true;
            ++f;
        }
        const char type = *f;
        if (type == 0)
            break;
        ++f;
        switch (type) {
        case 'd':
        case 'i': {
            const long v = is_long ? va_arg(args, long) : va_arg(args, int);
            const unsigned long magnitude = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
            put_number(out, c, magnitude, v < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const unsigned long v = is_long ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
            put_number(out, c, v, false, type == 'u' ? 10 : 16, type == 'X');
            break;
        }
        case 'c': {
            const char ch = static_cast<char>(va_arg(args, int));
            c.zero = false;
            put_field(out, c, "", 0, &ch, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "(null)";
            int length = 0;
            while (s[length] != 0 && (c.precision < 0 || length < c.precision))
                ++length;
            c.zero = false;
            c.precision = -1;
            put_field(out, c, "", 0, s, length);
            break;
        }
        default: // '%' and anything unknown is written as it stands
            put(out, type);
            break;
        }
    }
    if (out.size > 0)
        out.buffer[out.length < out.size ? out.length : out.size - 1] = 0;
    return static_cast<int>(out.length);
}

int snprintf(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

int sprintf(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, 0xFFFFu, format, args);
    va_end(args);
    return n;
}

} // extern "C"
