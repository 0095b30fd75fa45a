// Formatted decimal output and input of the DOS build's C library:
// %d %i %u %x %X %c %s %% with the flags '-' and '0', a width, a precision
// and the length 'l' ('h' is accepted and ignored); sscanf reads %d %i %u
// %x %c %s %n with a width and 'l'/'h'.
#ifndef PC_DOS_STDIO_H
#define PC_DOS_STDIO_H

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EOF (-1)

int sprintf(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int snprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int vsnprintf(char* buffer, size_t size, const char* format, va_list args);
int sscanf(const char* input, const char* format, ...) __attribute__((format(scanf, 2, 3)));

#ifdef __cplusplus
}
#endif

#endif
