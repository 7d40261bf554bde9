/*
 * Passes file system calls on to the real ones, but lets a test number them, run code before them,
 * make them fail or shorten them. Nearly every override first asks Hit, which does the counting
 * and sets errno; on a hit it returns -1 without making the real call, except in Close. The
 * counters are shared by all kinds of call and never reset, so a fresh object is needed to number
 * from 0 again.
 */
#include "tests/savefile/StepCalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>

// Counts the call before anything else, so a failed call also uses up its step and its index.
// Where several settings match the same call, the interruption wins over failedSteps, and that
// over the single fault.
bool StepCalls::Hit(Call call) const {
    const int step = steps++;
    // The index counts from 0 within one kind: a fault of SetAttribute with index 0 hits the first
    // SetAttribute, even if that is step 12 overall.
    const int index = counts[static_cast<std::size_t>(call)]++;
    // Runs before errno is set below, so whatever the callback does cannot overwrite the chosen
    // error.
    if (before) {
        before(call, step);
    }
    // Step numbers only grow, so this matches once, and a caller that repeats the call gets a new
    // step.
    if (interruptedStep && *interruptedStep == step) {
        errno = EINTR;
        return true;
    }
    if (std::find(failedSteps.begin(), failedSteps.end(), step) != failedSteps.end()) {
        errno = stepError;
        return true;
    }
    if (fault && fault->call == call && fault->index == index) {
        errno = fault->error;
        return true;
    }
    return false;
}

int StepCalls::OpenAt(int folder, const char* name, int flags, mode_t mode) const {
    if (Hit(Call::Open)) {
        return -1;
    }
    // O_PATH opens need no read permission on the folder itself, so they still pass; other opens
    // of "." fail as they would without it. The call has already been counted by then.
    if (folderUnreadable && std::string_view(name) == "." && (flags & O_PATH) == 0) {
        errno = EACCES;
        return -1;
    }
    return FileSystemCalls::OpenAt(folder, name, flags, mode);
}

int StepCalls::StatAt(int folder, const char* name, struct stat& status, int flags) const {
    return Hit(Call::Stat) ? -1 : FileSystemCalls::StatAt(folder, name, status, flags);
}

ssize_t StepCalls::ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) const {
    return Hit(Call::ReadLink) ? -1 : FileSystemCalls::ReadLinkAt(folder, name, buffer, size);
}

int StepCalls::Lock(int fd) const {
    return Hit(Call::Lock) ? -1 : FileSystemCalls::Lock(fd);
}

// With longestWrite 4, a caller writing 10 bytes in a loop gets 4, 4 and 2, each a step of its
// own; without a limit the size stays as asked.
ssize_t StepCalls::Write(int fd, const void* data, std::size_t size) const {
    return Hit(Call::Write)
               ? -1
               : FileSystemCalls::Write(fd, data, std::min(size, longestWrite.value_or(size)));
}

ssize_t StepCalls::CopyRange(int from, off_t& offset, int to, std::size_t size) const {
    return Hit(Call::CopyRange)
               ? -1
               : FileSystemCalls::CopyRange(from, offset, to,
                                            std::min(size, longestWrite.value_or(size)));
}

int StepCalls::Fsync(int fd) const {
    return Hit(Call::Fsync) ? -1 : FileSystemCalls::Fsync(fd);
}

int StepCalls::Fchown(int fd, uid_t owner, gid_t group) const {
    return Hit(Call::Fchown) ? -1 : FileSystemCalls::Fchown(fd, owner, group);
}

int StepCalls::Fchmod(int fd, mode_t mode) const {
    return Hit(Call::Fchmod) ? -1 : FileSystemCalls::Fchmod(fd, mode);
}

int StepCalls::Close(int fd) const {
    // As on Linux, the descriptor is gone even when close reports an error.
    const bool fail = Hit(Call::Close);
    // Kept because the real close may change errno before the chosen error is reported.
    const int error = errno;
    const int result = FileSystemCalls::Close(fd);
    if (fail) {
        errno = error;
        return -1;
    }
    return result;
}

int StepCalls::Rename(int folder, const char* from, const char* to) const {
    return Hit(Call::Rename) ? -1 : FileSystemCalls::Rename(folder, from, to);
}

int StepCalls::RenameNoReplace(int folder, const char* from, const char* to) const {
    // An unsupported call returns before Hit: it takes no step, is not counted and does not run
    // the callback. EINVAL is what Linux gives for a rename flag the file system lacks.
    if (!noReplaceSupported) {
        errno = EINVAL;
        return -1;
    }
    return Hit(Call::RenameNoReplace) ? -1 : FileSystemCalls::RenameNoReplace(folder, from, to);
}

int StepCalls::Exchange(int folder, const char* first, const char* second) const {
    if (!exchangeSupported) {
        errno = EINVAL;
        return -1;
    }
    return Hit(Call::Exchange) ? -1 : FileSystemCalls::Exchange(folder, first, second);
}

int StepCalls::Link(int folder, const char* existing, const char* name) const {
    // Linux reports EPERM where a file system has no hard links; this refusal is not counted
    // either.
    if (!linksSupported) {
        errno = EPERM;
        return -1;
    }
    return Hit(Call::Link) ? -1 : FileSystemCalls::Link(folder, existing, name);
}

int StepCalls::Unlink(int folder, const char* name) const {
    return Hit(Call::Unlink) ? -1 : FileSystemCalls::Unlink(folder, name);
}

int StepCalls::Duplicate(int fd) const {
    return Hit(Call::Duplicate) ? -1 : FileSystemCalls::Duplicate(fd);
}

int StepCalls::SyncFileSystem(int fd) const {
    return Hit(Call::SyncFileSystem) ? -1 : FileSystemCalls::SyncFileSystem(fd);
}

ssize_t StepCalls::ListAttributes(int fd, char* names, std::size_t size) const {
    return Hit(Call::ListAttributes) ? -1 : FileSystemCalls::ListAttributes(fd, names, size);
}

ssize_t StepCalls::GetAttribute(int fd, const char* name, void* value, std::size_t size) const {
    return Hit(Call::GetAttribute) ? -1 : FileSystemCalls::GetAttribute(fd, name, value, size);
}

int StepCalls::SetAttribute(int fd, const char* name, const void* value, std::size_t size) const {
    return Hit(Call::SetAttribute) ? -1 : FileSystemCalls::SetAttribute(fd, name, value, size);
}

int StepCalls::RemoveAttribute(int fd, const char* name) const {
    return Hit(Call::RemoveAttribute) ? -1 : FileSystemCalls::RemoveAttribute(fd, name);
}

int StepCalls::LockRange(int fd, short type, off_t start, off_t length) const {
    return Hit(Call::LockRange) ? -1 : FileSystemCalls::LockRange(fd, type, start, length);
}

int StepCalls::FindLock(int fd, off_t& start, off_t length) const {
    return Hit(Call::FindLock) ? -1 : FileSystemCalls::FindLock(fd, start, length);
}
