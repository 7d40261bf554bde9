#include "savefile/FileSystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace texts {

int FileSystemCalls::OpenAt(int folder, const char* name, int flags, mode_t mode) const {
    return ::openat(folder, name, flags, mode);
}

int FileSystemCalls::StatAt(int folder, const char* name, struct stat& status, int flags) const {
    return ::fstatat(folder, name, &status, flags);
}

ssize_t FileSystemCalls::ReadLinkAt(int folder, const char* name, char* buffer,
                                    std::size_t size) const {
    return ::readlinkat(folder, name, buffer, size);
}

int FileSystemCalls::Lock(int fd) const {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // l_start and l_len 0: the whole file, however long it grows
    return ::fcntl(fd, F_OFD_SETLK, &lock);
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

int FileSystemCalls::Rename(int folder, const char* from, const char* to) const {
    return ::renameat(folder, from, folder, to);
}

int FileSystemCalls::RenameNoReplace(int folder, const char* from, const char* to) const {
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}

int FileSystemCalls::Exchange(int folder, const char* first, const char* second) const {
    return ::renameat2(folder, first, folder, second, RENAME_EXCHANGE);
}

int FileSystemCalls::Link(int folder, const char* existing, const char* name) const {
    return ::linkat(folder, existing, folder, name, 0);
}

int FileSystemCalls::Unlink(int folder, const char* name) const {
    return ::unlinkat(folder, name, 0);
}

int FileSystemCalls::Duplicate(int fd) const {
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int FileSystemCalls::SyncFileSystem(int fd) const {
    return ::syncfs(fd);
}

ssize_t FileSystemCalls::ListAttributes(int fd, char* names, std::size_t size) const {
    return ::flistxattr(fd, names, size);
}

ssize_t FileSystemCalls::GetAttribute(int fd, const char* name, void* value,
                                      std::size_t size) const {
    return ::fgetxattr(fd, name, value, size);
}

int FileSystemCalls::SetAttribute(int fd, const char* name, const void* value,
                                  std::size_t size) const {
    return ::fsetxattr(fd, name, value, size, 0);
}

int FileSystemCalls::RemoveAttribute(int fd, const char* name) const {
    return ::fremovexattr(fd, name);
}

const FileSystemCalls& RealFileSystemCalls() {
    static const FileSystemCalls calls;
    return calls;
}

} // namespace texts
