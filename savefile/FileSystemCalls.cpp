/*
 * Passes file operations to Linux system calls and adds no retries, so callers meet EINTR, short
 * writes and short copies themselves. Renames and links use one folder descriptor for both names,
 * so they never move a file between folders. The locks belong to the open file description rather
 * than the process: two separate opens in one program conflict, while duplicated descriptors share
 * a lock.
 */
#include "savefile/FileSystemCalls.h"

#include "savefile/WritersLock.h"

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
    // The qualified call skips virtual dispatch, so a subclass that overrides LockRange does not
    // change Lock.
    return FileSystemCalls::LockRange(fd, F_WRLCK, writers_lock::TurnStart,
                                      writers_lock::TurnLength);
}

int FileSystemCalls::LockRange(int fd, short type, off_t start, off_t length) const {
    // Zeroing matters: the F_OFD commands fail with EINVAL unless l_pid is 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

int FileSystemCalls::FindLock(int fd, off_t& start, off_t length) const {
    struct flock lock {};
    lock.l_type = F_WRLCK; // meets read and write locks alike
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    // The kernel overwrites lock with one conflicting lock, or only sets l_type to F_UNLCK when
    // there is none. start is therefore left alone when 0 or -1 is returned.
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) {
        return -1;
    }
    if (lock.l_type == F_UNLCK) {
        return 0;
    }
    // This is the found lock's own start, which can lie before the range asked for: a lock on
    // [100, 200) met by a search from 150 gives 100.
    start = lock.l_start;
    return 1;
}

ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) const {
    return ::write(fd, data, size);
}

ssize_t FileSystemCalls::CopyRange(int from, off_t& offset, int to, std::size_t size) const {
    // The null offset makes the copy use and advance the position of `to`, while the position of
    // `from` stays put. The count may be less than size, and is 0 at the end of the source.
    return ::copy_file_range(from, &offset, to, nullptr, size, 0);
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
    // Linux frees the descriptor even when close reports EINTR, so a retry could close a number
    // already reused by another thread.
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
    // With flags 0 a symbolic link is not followed; the new name refers to the link itself.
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
    // Flags 0 creates the attribute or replaces its value, whichever applies.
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
