// The sort routine of the DOS build's C library (stable, like the host's).
#ifndef PC_DOS_STDLIB_H
#define PC_DOS_STDLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
int abs(int value);
long labs(long value);

#ifdef __cplusplus
}
#endif

#endif
