// String and memory functions. The compiler also calls memcpy, memmove and
// memset itself for copies and clears of whole objects.
#include <string.h>

extern "C" {

size_t strlen(const char* s)
{
    const char* end = s;
    while (*end != 0)
        ++end;
    return static_cast<size_t>(end - s);
}

char* strcpy(char* destination, const char* source)
{
    char* out = destination;
    while ((*out++ = *source++) != 0) {
    }
    return destination;
}

// Copies at most count bytes and fills the rest of the count with NULs;
// like the standard function, it leaves no NUL when the source is longer.
char* strncpy(char* destination, const char* source, size_t count)
{
    size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        destination[i] = source[i];
    for (; i < count; ++i)
        destination[i] = 0;
    return destination;
}

int strcmp(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    return static_cast<int>(*x) - static_cast<int>(*y);
}

void* memcpy(void* destination, const void* source, size_t count)
{
    void* d = destination;
    asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    unsigned char* d = static_cast<unsigned char*>(destination);
    const unsigned char* s = static_cast<const unsigned char*>(source);
    if (d <= s || d >= s + count)
        return memcpy(destination, source, count);
    d += count - 1;
    s += count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    void* d = destination;
    asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return destination;
}

void* memchr(const void* s, int value, size_t count)
{
    const unsigned char* p = static_cast<const unsigned char*>(s);
    const unsigned char wanted = static_cast<unsigned char>(value);
    for (size_t i = 0; i < count; ++i)
        if (p[i] == wanted)
            return const_cast<unsigned char*>(p + i);
    return nullptr;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i)
        if (x[i] != y[i])
            return static_cast<int>(x[i]) - static_cast<int>(y[i]);
    return 0;
}

} // extern "C"
