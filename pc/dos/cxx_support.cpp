// What g++ may call behind the program's back in a freestanding build:
// registration of static destructors (never run: the program ends through
// DOS), pure virtual calls, and the deletes named by virtual destructors.
#include <stddef.h>

#include "pc.h"

extern "C" {
void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }

[[noreturn]] void __cxa_pure_virtual() { pc_dos_exit(0xFF); }
}

void operator delete(void*) noexcept {}
void operator delete(void*, size_t) noexcept {}
