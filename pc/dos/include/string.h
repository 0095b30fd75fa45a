// String and memory functions of the DOS build's C library.
#ifndef PC_DOS_STRING_H
#define PC_DOS_STRING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t strlen(const char* s);
char* strcpy(char* destination, const char* source);
char* strncpy(char* destination, const char* source, size_t count);
// Compares bytes as unsigned char, so a byte of 80h or more sorts after ASCII, and the result is
// the difference of the first unequal bytes.
int strcmp(const char* a, const char* b);
void* memcpy(void* destination, const void* source, size_t count);
// Copies backwards when the destination starts inside the source, so overlapping ranges in either
// direction come out right.
void* memmove(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
void* memchr(const void* s, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);

#ifdef __cplusplus
}
#endif

#endif
