#pragma once

#include "savefile/FileSystemCalls.h"

#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

enum class Call {
    Open,
    Stat,
    ReadLink,
    Lock,
    Write,
    CopyRange,
    Fsync,
    Fchown,
    Fchmod,
    Close,
    Rename,
    RenameNoReplace,
    Exchange,
    Link,
    Unlink,
    Duplicate,
    SyncFileSystem,
    ListAttributes,
    GetAttribute,
    SetAttribute,
    RemoveAttribute,
    LockRange,
    FindLock,
    Count
};
inline constexpr std::array<const char*, static_cast<std::size_t>(Call::Count)> CallNames{
    "open",          "stat",          "readlink",
    "lock",          "write",         "copy range",
    "fsync",         "fchown",        "fchmod",
    "close",         "rename",        "rename without replace",
    "exchange",      "link",          "unlink",
    "duplicate",     "syncfs",        "list attributes",
    "get attribute", "set attribute", "remove attribute",
    "lock range",    "find lock"};

// The real calls, counted one by one and each numbered among all of them (its step). Before a
// step runs, `before` may change the folder as another program would; one chosen call can fail
// with a chosen errno. Without exchange or hard links, the file system behaves like one that
// cannot swap two names or give a file two.
class StepCalls : public texts::FileSystemCalls {
public:
    struct Fault {
        Call call;
        int index; // among the calls of that kind
        int error;
    };
    std::optional<Fault> fault;
    // Every call at one of these steps fails with stepError.
    std::vector<int> failedSteps;
    int stepError = EIO;
    // The folder can be written but not read, as one of mode 0300.
    bool folderUnreadable = false;
    // Fails the call at this step with EINTR, once.
    std::optional<int> interruptedStep;
    std::function<void(Call, int step)> before;
    // Each write or copy takes at most this many bytes, as a write to a pipe or a full disk may.
    std::optional<std::size_t> longestWrite;
    bool exchangeSupported = true;
    bool linksSupported = true;
    bool noReplaceSupported = true;

    [[nodiscard]] int Count(Call call) const { return counts[static_cast<std::size_t>(call)]; }
    [[nodiscard]] int Steps() const { return steps; }

    int OpenAt(int folder, const char* name, int flags, mode_t mode) const override;
    int StatAt(int folder, const char* name, struct stat& status, int flags) const override;
    ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) const override;
    int Lock(int fd) const override;
    ssize_t Write(int fd, const void* data, std::size_t size) const override;
    ssize_t CopyRange(int from, off_t& offset, int to, std::size_t size) const override;
    int Fsync(int fd) const override;
    int Fchown(int fd, uid_t owner, gid_t group) const override;
    int Fchmod(int fd, mode_t mode) const override;
    int Close(int fd) const override;
    int Rename(int folder, const char* from, const char* to) const override;
    int RenameNoReplace(int folder, const char* from, const char* to) const override;
    int Exchange(int folder, const char* first, const char* second) const override;
    int Link(int folder, const char* existing, const char* name) const override;
    int Unlink(int folder, const char* name) const override;
    int Duplicate(int fd) const override;
    int SyncFileSystem(int fd) const override;
    ssize_t ListAttributes(int fd, char* names, std::size_t size) const override;
    ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) const override;
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) const override;
    int RemoveAttribute(int fd, const char* name) const override;
    int LockRange(int fd, short type, off_t start, off_t length) const override;
    int FindLock(int fd, off_t& start, off_t length) const override;

private:
    // Counts the call; true when it is to fail, with errno set.
    bool Hit(Call call) const;

    mutable std::array<int, static_cast<std::size_t>(Call::Count)> counts{};
    mutable int steps = 0;
};
