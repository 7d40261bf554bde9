#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace texts {

// The system calls through which a file is replaced. Saving goes through the real ones; tests
// pass their own to make any single call fail, be interrupted or meet a change made by someone
// else. Names are relative to the descriptor of their folder, so a path is looked up once.
class FileSystemCalls {
public:
    FileSystemCalls() = default;
    FileSystemCalls(const FileSystemCalls&) = delete;
    FileSystemCalls& operator=(const FileSystemCalls&) = delete;
    virtual ~FileSystemCalls() = default;

    // Each returns what the system call returns and leaves its errno.
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode) const;
    // fstatat; an empty name with AT_EMPTY_PATH describes the descriptor itself.
    virtual int StatAt(int folder, const char* name, struct stat& status, int flags) const;
    virtual ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) const;
    // Takes the writers' turn (savefile/WritersLock.h) for the open file description, without
    // waiting: fails with EAGAIN while another holds it.
    virtual int Lock(int fd) const;
    // Takes (F_RDLCK, F_WRLCK) or lets go of (F_UNLCK) a lock on [start, start + length) for the
    // open file description, without waiting.
    virtual int LockRange(int fd, short type, off_t start, off_t length) const;
    // 1 when another open file description holds a lock within [start, start + length), whose
    // start then goes to start; 0 when none does.
    virtual int FindLock(int fd, off_t& start, off_t length) const;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
    // copy_file_range from the source at offset, which it moves on, to the file position of
    // `to`: the file system copies the bytes without them passing through the program. Fails
    // with EXDEV, EINVAL, ENOSYS or EOPNOTSUPP where it cannot.
    virtual ssize_t CopyRange(int from, off_t& offset, int to, std::size_t size) const;
    virtual int Fsync(int fd) const;
    virtual int Fchown(int fd, uid_t owner, gid_t group) const;
    virtual int Fchmod(int fd, mode_t mode) const;
    virtual int Close(int fd) const;
    virtual int Rename(int folder, const char* from, const char* to) const;
    // Fails with EEXIST when `to` exists, and with EINVAL where the file system cannot tell.
    virtual int RenameNoReplace(int folder, const char* from, const char* to) const;
    // Swaps the two names at once; fails with EINVAL where the file system cannot.
    virtual int Exchange(int folder, const char* first, const char* second) const;
    virtual int Link(int folder, const char* existing, const char* name) const;
    virtual int Unlink(int folder, const char* name) const;
    // fcntl F_DUPFD_CLOEXEC: a second descriptor of the same open file description.
    virtual int Duplicate(int fd) const;
    // syncfs: the whole file system of fd, for a folder that cannot be opened to be synced.
    virtual int SyncFileSystem(int fd) const;
    // The extended attributes of an open file, ACLs among them: flistxattr, fgetxattr,
    // fsetxattr and fremovexattr.
    virtual ssize_t ListAttributes(int fd, char* names, std::size_t size) const;
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) const;
    virtual int SetAttribute(int fd, const char* name, const void* value, std::size_t size) const;
    virtual int RemoveAttribute(int fd, const char* name) const;
};

const FileSystemCalls& RealFileSystemCalls();

} // namespace texts
