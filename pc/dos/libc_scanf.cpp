// Formatted input: sscanf with d i u x c s n, '*' to skip the assignment,
// a width and the lengths 'l' and 'h' (ignored). Numbers are converted as
// the host's C library does: an int conversion reads a 64-bit value
// (saturating) and keeps its low 32 bits; a long conversion saturates at
// the limits of the 32-bit long.
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>

namespace {

// NUL is not a space, so every skipping loop below stops at the end of the input.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Gives the digit's value in base, or -1; in base 10 'a' gives 10, which is not below the base, so
// -1.
int digit_value(char c, unsigned base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

struct number {
    bool ok;           // at least one digit was read
    bool negative;     // a '-' came first
    bool overflow;     // the magnitude passed 64 bits
    uint64_t magnitude;
};

// Consumes an optional sign and then digits, at most width characters counting the sign (0 means
// up to 7FFFh). A lone sign stays consumed with ok false. After an overflow the remaining digits
// are still consumed but the magnitude stays frozen.
number read_number(const char*& in, int width, unsigned base)
{
    number n = {false, false, false, 0};
    int left = width > 0 ? width : 0x7FFF;
    if (left > 0 && (*in == '-' || *in == '+')) {
        n.negative = *in == '-';
        ++in;
        --left;
    }
    while (left > 0 && digit_value(*in, base) >= 0) {
        const uint64_t d = static_cast<uint64_t>(digit_value(*in, base));
        uint64_t next;
        if (__builtin_mul_overflow(n.magnitude, uint64_t{base}, &next) || __builtin_add_overflow(next, d, &next))
            n.overflow = true;
        else
            n.magnitude = next;
        n.ok = true;
        ++in;
        --left;
    }
    return n;
}

// strtol on a 64-bit long: saturates at its limits.
int64_t signed_64(const number& n)
{
    // A negative limit of 2^63 lets "-9223372036854775808" through; 0 - m then wraps to the most
    // negative value.
    const uint64_t limit = n.negative ? (uint64_t(1) << 63) : (uint64_t(1) << 63) - 1;
    const uint64_t m = n.overflow || n.magnitude > limit ? limit : n.magnitude;
    return n.negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
}

// strtoul on a 64-bit long: saturates at its maximum, then negates.
uint64_t unsigned_64(const number& n)
{
    const uint64_t m = n.overflow ? UINT64_MAX : n.magnitude;
    // "-1" wraps to UINT64_MAX; on overflow the sign is ignored and UINT64_MAX is kept.
    return n.negative && !n.overflow ? 0 - m : m;
}

int32_t signed_32(const number& n)
{
    // "3000000000" gives 7FFFFFFFh and "-3000000000" gives 80000000h.
    const uint64_t limit = n.negative ? 0x80000000u : 0x7FFFFFFFu;
    const uint64_t m = n.overflow || n.magnitude > limit ? limit : n.magnitude;
    return n.negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(m)) : static_cast<int32_t>(m);
}

uint32_t unsigned_32(const number& n)
{
    // A negative magnitude too large for 32 bits also gives FFFFFFFFh; "-1" reaches the same value
    // through 0u - 1.
    if (n.overflow || n.magnitude > 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    const uint32_t m = static_cast<uint32_t>(n.magnitude);
    return n.negative ? 0u - m : m;
}

} // namespace

extern "C" int sscanf(const char* input, const char* f, ...)
{
    va_list args;
    va_start(args, f);
    const char* in = input;
    int assigned = 0;
    bool converted = false;     // a conversion was attempted with input present
    bool input_failure = false; // the input ended where more was wanted
    while (*f != 0) {
        // A run of format whitespace matches any amount of input whitespace, including none.
        if (space(*f)) {
            while (space(*f))
                ++f;
            while (space(*in))
                ++in;
            continue;
        }
        // A literal character or "%%" must equal the next input byte; a mismatch at the input's
        // end counts as an input failure.
        if (*f != '%' || f[1] == '%') {
            if (*f == '%')
                ++f;
            if (*in != *f) {
                input_failure = *in == 0;
                break;
            }
            ++in;
            ++f;
            continue;
        }
        ++f;
        const bool skip = *f == '*';
        if (skip)
            ++f;
        int width = 0;
        while (*f >= '0' && *f <= '9')
            width = width * 10 + (*f++ - '0');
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
        // %n reads no input and is not counted in the returned total.
        if (type == 'n') {
            if (!skip)
                *va_arg(args, int*) = static_cast<int>(in - input);
            continue;
        }
        // %c takes whitespace as data, so only the other conversions skip it.
        if (type != 'c')
            while (space(*in))
                ++in;
        // With no input left, the scan stops before the conversion; this can give EOF only if
        // nothing was converted yet.
        if (*in == 0) {
            input_failure = true;
            break;
        }
        converted = true;
        if (type == 'c') {
            const int count = width > 0 ? width : 1;
            char* out = skip ? nullptr : va_arg(args, char*);
            int i = 0;
            for (; i < count && in[i] != 0; ++i)
                if (out != nullptr)
                    out[i] = in[i];
            // Too few characters for the count: the scan stops without counting the assignment,
            // though the bytes read are already stored.
            if (i < count)
                break;
            in += count;
            if (!skip)
                ++assigned;
        } else if (type == 's') {
            char* out = skip ? nullptr : va_arg(args, char*);
            int i = 0;
            while (*in != 0 && !space(*in) && (width == 0 || i < width)) {
                if (out != nullptr)
                    out[i] = *in;
                ++i;
                ++in;
            }
            // The buffer needs room for the characters read plus the NUL.
            if (out != nullptr) {
                out[i] = 0;
                ++assigned;
            }
        } else if (type == 'd' || type == 'i' || type == 'u' || type == 'x' || type == 'X') {
            // Neither %i nor %x looks for a prefix: with %x, "0x1A" reads just the 0 and stops at
            // the x.
            const number n = read_number(in, width, type == 'x' || type == 'X' ? 16 : 10);
            if (!n.ok)
                break;
            if (skip)
                continue;
            // A plain int conversion saturates at 64 bits and keeps the low 32: "4294967297"
            // stores 1.
            if (type == 'd' || type == 'i') {
                if (is_long)
                    *va_arg(args, long*) = signed_32(n);
                else
                    *va_arg(args, int*) = static_cast<int>(static_cast<uint32_t>(signed_64(n)));
            } else {
                if (is_long)
                    *va_arg(args, unsigned long*) = unsigned_32(n);
                else
                    *va_arg(args, unsigned*) = static_cast<unsigned>(unsigned_64(n));
            }
            ++assigned;
        } else {
            break;
        }
    }
    va_end(args);
    // sscanf("", "%d", &v) returns EOF, but sscanf("x", "%d", &v) returns 0 because a conversion
    // was tried.
    return assigned == 0 && !converted && input_failure ? EOF : assigned;
}
