/*
 * Passes each call straight to the operating system, adding no retries or checks, so callers
 * handle EINTR, short writes and errno themselves. The methods hold no state, so one shared object
 * serves every caller.
 */
#include "texts/FileSystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace texts {

int FileSystemCalls::Open(const char* path, int flags, mode_t mode) const {
    return ::open(path, flags, mode);
}

ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) const {
    return ::write(fd, data, size);
}

int FileSystemCalls::Fsync(int fd) const {
    return ::fsync(fd);
}

int FileSystemCalls::Fchown(int fd, uid_t owner, gid_t group) const {
    return ::fchown(fd, owner, group);
}

int FileSystemCalls::Fchmod(int fd, mode_t mode) const {
    return ::fchmod(fd, mode);
}

int FileSystemCalls::Close(int fd) const {
    return ::close(fd);
}

int FileSystemCalls::Rename(const char* from, const char* to) const {
    return ::rename(from, to);
}

int FileSystemCalls::Exchange(const char* first, const char* second) const {
    // AT_FDCWD resolves relative paths against the working directory, as rename does. Both names
    // must exist.
    return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
}

int FileSystemCalls::Link(const char* existing, const char* name) const {
    return ::link(existing, name);
}

int FileSystemCalls::Unlink(const char* path) const {
    return ::unlink(path);
}

const FileSystemCalls& RealFileSystemCalls() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const FileSystemCalls calls;
    return calls;
}

} // namespace texts
