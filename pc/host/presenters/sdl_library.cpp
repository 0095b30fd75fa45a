/*
 * Loads SDL 2 when first asked and fills the global table of its functions, each looked up by
 * name. The handle is kept in a static, so later calls return true at once; the table is copied
 * into sdl only when every function was found, so a failure leaves sdl as it was and closes the
 * library again.
 */
#include "presenters/sdl_library.h"

#include <dlfcn.h>

sdl_library sdl;

namespace {

// The name SDL 2 has kept through all its releases.
constexpr const char* SDL_SONAME = "libSDL2-2.0.so.0";

} // namespace

bool open_sdl(std::string& error)
{
    static void* handle = nullptr;
    if (handle != nullptr)
        return true;
    void* opened = dlopen(SDL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : SDL_SONAME;
        return false;
    }
    sdl_library found;
#define SDL_LIBRARY_FIND(name)                                                                                      \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(opened, #name));                                     \
    if (found.name == nullptr) {                                                                                    \
        error = std::string(SDL_SONAME) + ": no " #name;                                                           \
        dlclose(opened);                                                                                            \
        return false;                                                                                               \
    }
    // One lookup per name in SDL_LIBRARY_FUNCTIONS; the first missing one returns false with its
    // name in the message.
    SDL_LIBRARY_FUNCTIONS(SDL_LIBRARY_FIND)
#undef SDL_LIBRARY_FIND
    sdl = found;
    handle = opened;
    return true;
}
