// Cases for the DOS build's C library with the results the host's C
// library gives: the host test checks the expectations against the host,
// and the DOS smoke program checks the DOS library against them.
#ifndef TESTS_DOS_LIBC_CASES_H
#define TESTS_DOS_LIBC_CASES_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Each case pairs the text a run must produce with a capture-free lambda, which converts to the
// plain function pointer in run, so the table is a constant array. Both callers ignore run's
// return value and compare only the text.
struct libc_case {
    const char* expected;  // what the run writes
    // out must hold the whole result. The host test passes 200 bytes and the smoke program passes
    // 120, so every case's output has to fit in 120 including the terminating zero.
    int (*run)(char* out); // writes its result into out
};

// The format and its arguments are fixed inside the lambda body at compile time. A case is
// therefore one call with no state, and it gives the same text on every run.
#define LIBC_PRINTF(expected, ...) {expected, [](char* out) { return sprintf(out, __VA_ARGS__); }}

// sscanf into two ints; the result is "returned:first,second".
#define LIBC_SCAN2(expected, input, format)                                                \
    {expected, [](char* out) {                                                             \
         int a = -7, b = -7;                                                              \
         const int n = sscanf(input, format, &a, &b);                                     \
         return sprintf(out, "%d:%d,%d", n, a, b);                                          \
     }}

// The tag is printed beside the key, so the result shows where items with equal keys ended up. The
// expected string keeps equal keys in their input order.
struct libc_sort_item {
    int key;   // sorted on
    char tag;  // shows the order of equal keys
};

// Compares the keys with < and > and returns -1, 0 or 1. Subtracting them could overflow for keys
// of opposite sign.
inline int libc_compare_items(const void* a, const void* b)
{
    const int x = static_cast<const libc_sort_item*>(a)->key;
    const int y = static_cast<const libc_sort_item*>(b)->key;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Compares the same way for the unsigned 16-bit words of the 1000-word sort case.
inline int libc_compare_words(const void* a, const void* b)
{
    const unsigned short x = *static_cast<const unsigned short*>(a);
    const unsigned short y = *static_cast<const unsigned short*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The table is an inline variable, so every file that includes the header shares one definition.
// In the 11-digit scan case the expected first value equals 99999999999 minus 23 × 4294967296.
inline const libc_case libc_cases[] = {
    LIBC_PRINTF("42", "%d", 42),
    LIBC_PRINTF("-42", "%d", -42),
    LIBC_PRINTF("-2147483648", "%d", -2147483647 - 1),
    LIBC_PRINTF("4294967295", "%u", 4294967295u),
    LIBC_PRINTF("   42|42   |00042", "%5d|%-5d|%05d", 42, 42, 42),
    LIBC_PRINTF("  -42|-0042", "%5d|%05d", -42, -42),
    LIBC_PRINTF("0123456", "%7.7ld", 123456L),
    LIBC_PRINTF("12345678", "%7.7ld", 12345678L),
    LIBC_PRINTF("07:05", "%2.2d:%2.2d", 7, 5),
    LIBC_PRINTF("  007", "%5.3d", 7),
    LIBC_PRINTF(" -007", "%5.3d", -7),
    LIBC_PRINTF("|", "%.0d|", 0),
    LIBC_PRINTF("0", "%d", 0),
    LIBC_PRINTF("1234567890", "%lu", 1234567890ul),
    LIBC_PRINTF("-1234567", "%ld", -1234567L),
    LIBC_PRINTF("x|  y|z  ", "%c|%3c|%-3c", 'x', 'y', 'z'),
    LIBC_PRINTF("abc|  abc|abc  |ab", "%s|%5s|%-5s|%.2s", "abc", "abc", "abc", "abc"),
    LIBC_PRINTF("   ab", "%5.2s", "abcdef"),
    LIBC_PRINTF("100%", "%d%%", 100),
    LIBC_PRINTF("ff|00FF", "%x|%04X", 255u, 255u),
    LIBC_PRINTF("  12", "%*d", 4, 12),
    LIBC_PRINTF("", "%s", ""),
    LIBC_PRINTF("1:1", "%d:%d", 1, 1),
    LIBC_SCAN2("2:12,34", "12 34", "%d %d"),
    LIBC_SCAN2("2:-5,6", "  -5   +6", "%d%d"),
    LIBC_SCAN2("1:12,-7", "12x34", "%d %d"),
    LIBC_SCAN2("0:-7,-7", "x12", "%d%d"),
    LIBC_SCAN2("-1:-7,-7", "", "%d%d"),
    LIBC_SCAN2("-1:-7,-7", "   ", "%d%d"),
    LIBC_SCAN2("1:3,-7", "3", "%d,%d"),
    LIBC_SCAN2("2:3,4", "3,4", "%d,%d"),
    LIBC_SCAN2("2:12,3", "123", "%2d%d"),
    LIBC_SCAN2("0:-7,-7", "-", "%d%d"),
    LIBC_SCAN2("1:1215752191,-7", "99999999999", "%d%d"),
    LIBC_SCAN2("1:-1,-7", "99999999999999999999999", "%d%d"),
    LIBC_SCAN2("2:7,8", "A7B8", "A%dB%d"),
    LIBC_SCAN2("0:-7,-7", "A7B8", "B%dA%d"),
    {"2:abc:x", [](char* out) {
         char word[8] = "?";
         char c = '?';
         // %s skips the two leading blanks and stops at the space after "abc". The blank in the
         // format then skips to 'x' for %c, giving "2:abc:x".
         const int n = sscanf("  abc x", "%s %c", word, &c);
         return sprintf(out, "%d:%s:%c", n, word, c);
     }},
    {"5|hello|he|000|1|1|1", [](char* out) {
         char a[8];
         char b[8] = "xxxxxxx";
         strcpy(a, "hello");
         // strncpy copies "he" and pads with zeros up to 5 bytes, so b[2] to b[4] become 0. b[5]
         // keeps its 'x', which the expected "000|1" records.
         strncpy(b, "he", 5);
         const bool order = strcmp(a, "hello") == 0 && strcmp(a, "help") < 0 && strcmp("", "a") < 0;
         // Searches only the first 5 bytes: 'l' is first at index 2, and 'z' is not there, so the
         // result is null.
         const bool found = memchr(a, 'l', 5) == a + 2 && memchr(a, 'z', 5) == nullptr;
         return sprintf(out, "%u|%s|%s|%d%d%d|%d|%d|%d", static_cast<unsigned>(strlen(a)), a, b, b[2], b[3],
                        b[4], b[5] == 'x' ? 1 : 0, order ? 1 : 0, found ? 1 : 0);
     }},
    {"a1 b2 c2 d2 e3 f5 g9 h9", [](char* out) {
         libc_sort_item items[] = {{9, 'g'}, {2, 'b'}, {5, 'f'}, {2, 'c'}, {1, 'a'},
                                   {9, 'h'}, {3, 'e'}, {2, 'd'}};
         qsort(items, sizeof items / sizeof items[0], sizeof items[0], libc_compare_items);
         int n = 0;
         for (const libc_sort_item& i : items)
             n += sprintf(out + n, n == 0 ? "%c%d" : " %c%d", i.tag, i.key);
         return n;
     }},
    {"sorted 1000", [](char* out) {
         // Static keeps the 2000 bytes out of the stack frame.
         static unsigned short words[1000];
         for (unsigned i = 0; i < 1000; ++i)
             words[i] = static_cast<unsigned short>((i * 7919u) % 1000u);
         qsort(words, 1000, sizeof words[0], libc_compare_words);
         unsigned in_place = 0;
         for (unsigned i = 0; i < 1000; ++i)
             in_place += words[i] == i ? 1u : 0u;
         return sprintf(out, "sorted %u", in_place);
     }},
};

#endif
