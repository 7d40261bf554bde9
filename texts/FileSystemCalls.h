#pragma once

#include <cstddef>
#include <sys/types.h>

namespace texts {

// The system calls through which a file is replaced. Saving goes through the real ones; tests
// pass their own to make any single call fail.
class FileSystemCalls {
public:
    FileSystemCalls() = default;
    FileSystemCalls(const FileSystemCalls&) = delete;
    FileSystemCalls& operator=(const FileSystemCalls&) = delete;
    virtual ~FileSystemCalls() = default;

    // Each returns what the system call returns and leaves its errno.
    virtual int Open(const char* path, int flags, mode_t mode) const;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
    virtual int Fsync(int fd) const;
    virtual int Fchown(int fd, uid_t owner, gid_t group) const;
    virtual int Fchmod(int fd, mode_t mode) const;
    virtual int Close(int fd) const;
    virtual int Rename(const char* from, const char* to) const;
    // Swaps the two names at once; fails with EINVAL where the file system cannot.
    virtual int Exchange(const char* first, const char* second) const;
    virtual int Link(const char* existing, const char* name) const;
    virtual int Unlink(const char* path) const;
};

const FileSystemCalls& RealFileSystemCalls();

} // namespace texts
