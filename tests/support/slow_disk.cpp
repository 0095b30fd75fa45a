// A slow disk for the tests (a network share, a worn USB stick), put in
// front of the C library with LD_PRELOAD: every read from a file, and every
// entry read from a directory, whose path holds "/slow" waits a while
// first, SLOW_DISK_READ_US and SLOW_DISK_ENTRY_US microseconds. The waits
// go on through signals, as a disk's do; the call then returns as usual.
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool on_slow_disk(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return std::strstr(path, "/slow") != nullptr;
}

void wait_for(const char* setting, int fd)
{
    const char* value = std::getenv(setting);
    const long us = value != nullptr ? std::atol(value) : 0;
    if (us <= 0)
        return;
    const int saved = errno;
    if (on_slow_disk(fd)) {
        timespec left{us / 1000000, us % 1000000 * 1000};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
    errno = saved;
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto real = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    wait_for("SLOW_DISK_READ_US", fd);
    return real(fd, buffer, count);
}

extern "C" dirent* readdir(DIR* directory)
{
    static const auto real = reinterpret_cast<dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    wait_for("SLOW_DISK_ENTRY_US", dirfd(directory));
    return real(directory);
}
