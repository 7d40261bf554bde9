#include "savefile/AtomicFile.h"
#include "savefile/AtomicFileCalls.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Finding the file to replace and taking the writers' lock on it.
namespace texts {

using atomic_file::ChangedDuringSave;
using atomic_file::NoLocksHere;
using atomic_file::Retried;
using atomic_file::SameFile;

namespace {

constexpr int MaxLinkDepth = 40;
// Lookups begun again because the name changed between two steps of one, links included. A
// lookup begun again because the lock passed on to the next save's file is a writer's turn, not
// such a change, and is bounded by the wait for the lock instead.
constexpr int MaxLookups = 100;
constexpr auto LockPatience = std::chrono::seconds(5);
constexpr auto LockPoll = std::chrono::milliseconds(2);

constexpr std::u16string_view FolderInTheWay = u"a folder of that name is in the way.";
constexpr std::u16string_view NotRegularFile = u"it is not a regular file.";
constexpr std::u16string_view LinkOfAnotherUser =
    u"it is a symbolic link that belongs to another user, so it is not followed.";
constexpr std::u16string_view DanglingLink =
    u"it is a symbolic link to a file that does not exist, and a save does not create the file "
    u"a link points to.";
constexpr std::u16string_view InUse =
    u"the pack is in use by another save that has not finished; try again in a moment.";

bool CannotWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(1, '.'), path};
    }
    return {slash == 0 ? std::string(1, '/') : path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

bool AtomicFile::Open(const std::string& path) {
    error = {};
    std::string current = path;
    int links = 0;
    // One wait for the lock, however many saves take their turn before this one.
    const auto deadline = std::chrono::steady_clock::now() + LockPatience;
    for (int lookup = 0; lookup < MaxLookups; ++lookup) {
        FolderAndName split = SplitPath(current);
        folderPath = std::move(split.folder);
        name = std::move(split.name);
        if (name.empty() || name == "." || name == "..") {
            return Refuse(FolderInTheWay, EISDIR);
        }
        folder = FileDescriptor(Retried([&] {
            return calls.OpenAt(AT_FDCWD, folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        }));
        if (!folder.IsOpen()) {
            return Fail(u"opening its folder");
        }
        struct stat status {};
        if (Retried([&] {
                return calls.StatAt(folder.Get(), name.c_str(), status, AT_SYMLINK_NOFOLLOW);
            }) != 0) {
            if (errno != ENOENT) {
                return Fail(u"looking up the file");
            }
            return links == 0 || Refuse(DanglingLink, ENOENT);
        }
        if (!S_ISLNK(status.st_mode)) {
            const Found found = OpenName(deadline);
            if (found == Found::File) {
                return true;
            }
            if (found == Found::Failed) {
                return false;
            }
            if (found == Found::Handed) {
                --lookup;
            }
            continue; // the name changed between the look and the open, or passed on
        }

        // The link's owner and its target are read from the link itself, through one
        // descriptor, so that another link put in its place meanwhile is not followed.
        if (++links > MaxLinkDepth) {
            errno = ELOOP;
            return Fail(u"following the symbolic link");
        }
        const FileDescriptor link(Retried([&] {
            return calls.OpenAt(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
        }));
        if (!link.IsOpen() ||
            Retried([&] { return calls.StatAt(link.Get(), "", status, AT_EMPTY_PATH); }) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            return Fail(u"following the symbolic link");
        }
        if (!S_ISLNK(status.st_mode)) {
            continue;
        }
        if (status.st_uid != ::geteuid() && status.st_uid != 0) {
            return Refuse(LinkOfAnotherUser, EPERM);
        }
        std::string target(
            static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t size =
            Retried([&] { return calls.ReadLinkAt(link.Get(), "", target.data(), target.size()); });
        if (size < 0) {
            return Fail(u"following the symbolic link");
        }
        if (size == 0 || static_cast<std::size_t>(size) == target.size()) {
            errno = size == 0 ? ENOENT : ENAMETOOLONG;
            return Fail(u"following the symbolic link");
        }
        target.resize(static_cast<std::size_t>(size));
        current = target.front() == '/' ? target : folderPath + "/" + target;
    }
    return Refuse(ChangedDuringSave);
}

AtomicFile::Found AtomicFile::OpenName(std::chrono::steady_clock::time_point deadline) {
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Opened for writing, since a write lock needs that; O_NONBLOCK keeps a FIFO put in place of
    // the file from stalling the save, and has no effect on a regular file.
    FileDescriptor file(
        Retried([&] { return calls.OpenAt(folder.Get(), name.c_str(), O_RDWR | flags, 0); }));
    int writeError = 0;
    if (!file.IsOpen() && CannotWrite(errno)) {
        writeError = errno;
        file = FileDescriptor(
            Retried([&] { return calls.OpenAt(folder.Get(), name.c_str(), O_RDONLY | flags, 0); }));
    }
    if (!file.IsOpen()) {
        if (errno == ENOENT || errno == ELOOP) {
            return Found::Again; // removed, or replaced by a link
        }
        if (errno == EISDIR) {
            Refuse(FolderInTheWay, EISDIR);
        } else {
            Fail(u"opening the file");
        }
        return Found::Failed;
    }
    if (Retried([&] { return calls.StatAt(file.Get(), "", originalStatus, AT_EMPTY_PATH); }) != 0) {
        Fail(u"opening the file");
        return Found::Failed;
    }
    if (!S_ISREG(originalStatus.st_mode)) {
        if (S_ISDIR(originalStatus.st_mode)) {
            Refuse(FolderInTheWay, EISDIR);
        } else {
            Refuse(NotRegularFile, EINVAL);
        }
        return Found::Failed;
    }
    if (writeError == 0) {
        bool waited = false;
        if (!Lock(file, deadline, waited)) {
            return Found::Failed;
        }
        const std::optional<bool> same = NameIsOriginal(name.c_str());
        if (!same) {
            Fail(u"looking up the file");
            return Found::Failed;
        }
        if (!*same) {
            return waited ? Found::Handed : Found::Again;
        }
    }
    original = std::move(file);
    readOnlyError = writeError;
    return Found::File;
}

// Writers lock the file they read. The lock belongs to that file, not to its name, and a save
// gives the name to a new file: a writer that waited then holds the lock on a file that lost
// its name. So a writer checks, once it holds the lock, that the name still names the file it
// locked, and otherwise looks the name up again. Since every writer replaces the file only while
// it holds that lock and the name still names the locked file, the lock passes from writer to
// writer across every replace. The wait is a poll with a deadline rather than a blocking wait,
// which could only be given a deadline by a signal.
bool AtomicFile::Lock(const FileDescriptor& file, std::chrono::steady_clock::time_point deadline,
                      bool& waited) {
    for (;; waited = true) {
        if (Retried([&] { return calls.Lock(file.Get()); }) == 0 || NoLocksHere(errno)) {
            return true;
        }
        if (errno != EAGAIN && errno != EACCES) {
            return Fail(u"locking the file");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Refuse(InUse, errno);
        }
        std::this_thread::sleep_for(LockPoll);
    }
}

std::optional<bool> AtomicFile::NameIsFile(const char* entry, const struct stat& file) const {
    struct stat status {};
    if (Retried([&] { return calls.StatAt(folder.Get(), entry, status, AT_SYMLINK_NOFOLLOW); }) !=
        0) {
        return errno == ENOENT ? std::optional(false) : std::nullopt;
    }
    return SameFile(status, file);
}

} // namespace texts
