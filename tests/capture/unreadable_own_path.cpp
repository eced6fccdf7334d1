// Loaded with LD_PRELOAD into drape-capture by capture_cli_test.py: a
// process that cannot read /proc/self/exe, as under a /proc mounted with
// restrictions or none at all, so that the test sees what the launcher then
// does. Every other readlink goes to the system as usual.

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool isOwnPath(const char* path) {
    return path != nullptr && std::strcmp(path, "/proc/self/exe") == 0;
}

}  // namespace

extern "C" {

ssize_t readlink(const char* path, char* buffer, size_t size) {
    if (isOwnPath(path)) {
        errno = EACCES;
        return -1;
    }
    return syscall(SYS_readlink, path, buffer, size);
}

// The fortified callers' entry.
ssize_t __readlink_chk(const char* path, char* buffer, size_t size, size_t /*bufferSize*/) {
    return readlink(path, buffer, size);
}

ssize_t readlinkat(int directory, const char* path, char* buffer, size_t size) {
    if (isOwnPath(path)) {
        errno = EACCES;
        return -1;
    }
    return syscall(SYS_readlinkat, directory, path, buffer, size);
}

}  // extern "C"
