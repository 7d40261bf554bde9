#include "savefile/AtomicFile.h"

#include "savefile/AtomicFileCalls.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace texts {

using atomic_file::ChangedDuringSave;
using atomic_file::NoLocksHere;
using atomic_file::Retried;
using atomic_file::SameFile;

namespace {

constexpr std::size_t BufferSize = std::size_t{64} * 1024;
constexpr std::size_t DefaultLongestName = NAME_MAX;
constexpr std::u16string_view AppearedDuringSave =
    u"the file changed during the save: another program created it, and that file is left as it "
    u"is.";

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

} // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Fail(std::u16string_view step) {
    error = {errno, step, {}};
    Discard();
    return false;
}

bool AtomicFile::Refuse(std::u16string problem, int errorNumber) {
    error = {errorNumber, {}, std::move(problem)};
    Discard();
    return false;
}

void AtomicFile::Discard() {
    if (fd >= 0) {
        calls.Close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        Retried([&] { return calls.Unlink(folder.Get(), temporary.c_str()); });
        temporary.clear();
    }
}

bool AtomicFile::Begin() {
    if (!folder.IsOpen()) {
        return false;
    }
    if (readOnlyError != 0) {
        errno = readOnlyError;
        return Fail(u"opening the file for writing");
    }
    // Read for the leftovers of dead saves and synced after the replace. A folder that may be
    // written but not read (mode 0300) still takes the save, which then goes unsynced.
    readableFolder = FileDescriptor(Retried(
        [&] { return calls.OpenAt(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (!readableFolder.IsOpen() && errno != EACCES && errno != EPERM) {
        return Fail(u"opening the folder");
    }
    const long longest = ::fpathconf(folder.Get(), _PC_NAME_MAX);
    saveNames.emplace(name, longest > 0 ? static_cast<std::size_t>(longest) : DefaultLongestName);
    RemoveLeftovers();

    // The content of an existing file stays private until its own permissions are set; a new
    // file gets the usual ones, as the umask allows.
    const mode_t mode = original.IsOpen() ? 0600 : 0666;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string candidate = saveNames->Make(attempt);
        const int created = Retried([&] {
            return calls.OpenAt(folder.Get(), candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        });
        if (created < 0) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        fd = created;
        temporary = candidate;
        const std::optional<bool> claimed = ClaimTemporary();
        if (!claimed) {
            return Fail(u"locking the temporary file");
        }
        if (!*claimed) {
            // The name and the file are another save's to remove now.
            temporary.clear();
            calls.Close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        const bool folderReadOnly = errno == EACCES || errno == EROFS;
        Fail(u"creating a temporary file beside it");
        error.folderReadOnly = folderReadOnly;
        return false;
    }
    return true;
}

// The lock tells a later save that this one is alive and its temporary file is no leftover.
// Until it is taken, the new file looks like the leftover of a dead save to another save that is
// clearing leftovers (saves that create the pack take no lock on it, so they run side by side),
// and that save may take the lock and remove the name: false then, and another name is tried.
// Once this save holds the lock, no other save removes the name.
std::optional<bool> AtomicFile::ClaimTemporary() {
    if (Retried([&] { return calls.Lock(fd); }) != 0) {
        if (NoLocksHere(errno)) {
            return true;
        }
        return errno == EAGAIN || errno == EACCES ? std::optional(false) : std::nullopt;
    }
    struct stat created {};
    if (Retried([&] { return calls.StatAt(fd, "", created, AT_EMPTY_PATH); }) != 0) {
        return std::nullopt;
    }
    return NameIsFile(temporary.c_str(), created);
}

// A temporary file whose lock can be taken belongs to no live save: a save that died left it,
// holding the new content it did not finish or the old file it had swapped out.
void AtomicFile::RemoveLeftovers() {
    if (!readableFolder.IsOpen()) {
        return;
    }
    const int listing = ::fcntl(readableFolder.Get(), F_DUPFD_CLOEXEC, 0);
    if (listing < 0) {
        return;
    }
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(listing));
    if (!directory) {
        ::close(listing);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (saveNames->IsOurs(entry->d_name)) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    for (const std::string& leftover : leftovers) {
        const FileDescriptor file(Retried([&] {
            return calls.OpenAt(folder.Get(), leftover.c_str(),
                                O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        }));
        struct stat opened {};
        // A second name of the file this save holds locked was made by a save that died
        // before it could let go of it: no live save can hold that file's lock.
        if (file.IsOpen() &&
            Retried([&] { return calls.StatAt(file.Get(), "", opened, AT_EMPTY_PATH); }) == 0 &&
            S_ISREG(opened.st_mode) &&
            ((original.IsOpen() && SameFile(opened, originalStatus)) ||
             Retried([&] { return calls.Lock(file.Get()); }) == 0) &&
            NameIsFile(leftover.c_str(), opened).value_or(false)) {
            Retried([&] { return calls.Unlink(folder.Get(), leftover.c_str()); });
        }
    }
}

bool AtomicFile::Write(std::string_view bytes) {
    if (fd < 0) {
        return false;
    }
    if (buffer.size() + bytes.size() <= BufferSize) {
        buffer.append(bytes);
        return true;
    }
    if (!Flush()) {
        return false;
    }
    if (bytes.size() < BufferSize) {
        buffer.append(bytes);
        return true;
    }
    return WriteThrough(bytes); // a large block gains nothing from the buffer
}

bool AtomicFile::Flush() {
    if (!WriteThrough(buffer)) {
        return false;
    }
    buffer.clear();
    return true;
}

bool AtomicFile::WriteThrough(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = Retried([&] { return calls.Write(fd, bytes.data(), bytes.size()); });
        if (count <= 0) {
            if (count == 0) {
                errno = EIO;
            }
            return Fail(u"writing the new content");
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool AtomicFile::SyncFolder() {
    if (!readableFolder.IsOpen()) {
        return true; // nothing can open it for a sync; the rename stands as the system made it
    }
    // EINVAL: the file system has no sync for folders; there is nothing more to make durable.
    if (Retried([&] { return calls.Fsync(readableFolder.Get()); }) != 0 && errno != EINVAL) {
        const int syncError = errno;
        calls.Close(readableFolder.Release());
        errno = syncError;
        return false;
    }
    // EINTR from close: the descriptor is gone and nothing of it was lost.
    return calls.Close(readableFolder.Release()) == 0 || errno == EINTR;
}

bool AtomicFile::Commit() {
    if (fd < 0 || !Flush()) {
        return false;
    }
    if (original.IsOpen()) {
        const uid_t owner = originalStatus.st_uid;
        const gid_t group = originalStatus.st_gid;
        struct stat own {};
        if (Retried([&] { return calls.StatAt(fd, "", own, AT_EMPTY_PATH); }) != 0) {
            return Fail(u"keeping the owner of the file");
        }
        if ((own.st_uid != owner || own.st_gid != group) &&
            Retried([&] { return calls.Fchown(fd, owner, group); }) != 0) {
            // Only root gives a file away; an owner who is in the file's group keeps that.
            if (errno != EPERM ||
                (Retried([&] { return calls.Fchown(fd, static_cast<uid_t>(-1), group); }) != 0 &&
                 errno != EPERM)) {
                return Fail(u"keeping the owner of the file");
            }
        }
        // After the owner: a change of owner clears the set-id bits.
        if (Retried([&] { return calls.Fchmod(fd, originalStatus.st_mode & 07777); }) != 0) {
            return Fail(u"keeping the permissions of the file");
        }
    }
    if (Retried([&] { return calls.Fsync(fd); }) != 0) {
        return Fail(u"syncing the new content to disk");
    }
    // A second descriptor keeps the temporary file's lock while the first is closed, which is
    // where a network file system reports a failed write.
    temporaryLock = FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    const int closing = fd;
    fd = -1;
    if (calls.Close(closing) != 0 && errno != EINTR) {
        return Fail(u"closing the new content");
    }
    return original.IsOpen() ? ReplaceExisting() : CreateNew();
}

bool AtomicFile::ReplaceExisting() {
    // Only a program that ignores the writers' lock can have put another file in its place.
    const std::optional<bool> unchanged = NameIsOriginal(name.c_str());
    if (!unchanged) {
        return Fail(u"replacing the file");
    }
    if (!*unchanged) {
        return Refuse(ChangedDuringSave);
    }
    const auto exchange = [&] {
        return Retried(
            [&] { return calls.Exchange(folder.Get(), temporary.c_str(), name.c_str()); });
    };
    if (exchange() == 0) {
        // The temporary name now holds what the name held: the file read, unless another file
        // took the name in the instant before, which then goes back.
        const std::optional<bool> swapped = NameIsOriginal(temporary.c_str());
        if (!swapped || !*swapped) {
            const int lookupError = errno;
            if (exchange() != 0) {
                temporary.clear(); // it is the other program's file, or the old one: kept
            }
            errno = lookupError;
            return swapped ? Refuse(ChangedDuringSave) : Fail(u"replacing the file");
        }
        // Until the folder is synced, the old file under the temporary name is the way back.
        if (!SyncFolder()) {
            const int syncError = errno;
            if (exchange() != 0) {
                temporary.clear(); // it holds the old content now: never removed
            }
            errno = syncError;
            return Fail(u"syncing the folder");
        }
        return Replaced(temporary);
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return Fail(u"replacing the file");
    }
    // Without exchange, a second name for the old file is the way back until the folder is
    // synced; a file system without hard links goes without.
    std::string oldFile;
    if (!LinkOldFile(oldFile)) {
        return Fail(u"keeping the old file until the new one is in place");
    }
    const auto unlinkOld = [&] {
        if (!oldFile.empty()) {
            Retried([&] { return calls.Unlink(folder.Get(), oldFile.c_str()); });
            oldFile.clear();
        }
    };
    if (!oldFile.empty()) {
        const std::optional<bool> linked = NameIsOriginal(oldFile.c_str());
        if (!linked || !*linked) {
            const int lookupError = errno;
            unlinkOld();
            errno = lookupError;
            return linked ? Refuse(ChangedDuringSave) : Fail(u"replacing the file");
        }
    }
    if (Retried([&] { return calls.Rename(folder.Get(), temporary.c_str(), name.c_str()); }) != 0) {
        const int renameError = errno;
        unlinkOld();
        errno = renameError;
        return Fail(u"replacing the file");
    }
    temporary.clear();
    if (!SyncFolder()) {
        const int syncError = errno;
        if (!oldFile.empty() &&
            Retried([&] { return calls.Rename(folder.Get(), oldFile.c_str(), name.c_str()); }) ==
                0) {
            oldFile.clear();
        }
        unlinkOld();
        error = {syncError, u"syncing the folder", {}};
        return false;
    }
    return Replaced(oldFile);
}

// The old file is let go before its last name is removed: a network file system may refuse, or
// put off, removing a file that is still open. Where the removal fails all the same, the save
// stands, and the next one removes the name as the leftover of a save that is over.
bool AtomicFile::Replaced(std::string& oldName) {
    original = FileDescriptor();
    if (!oldName.empty()) {
        Retried([&] { return calls.Unlink(folder.Get(), oldName.c_str()); });
        oldName.clear();
    }
    return true;
}

bool AtomicFile::CreateNew() {
    int renamed = Retried(
        [&] { return calls.RenameNoReplace(folder.Get(), temporary.c_str(), name.c_str()); });
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // Without that flag a hard link takes the name only where it is free; a file system
        // without hard links gets a plain rename.
        renamed =
            Retried([&] { return calls.Link(folder.Get(), temporary.c_str(), name.c_str()); });
        if (renamed == 0) {
            Retried([&] { return calls.Unlink(folder.Get(), temporary.c_str()); });
        } else if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS || errno == EMLINK) {
            renamed = Retried(
                [&] { return calls.Rename(folder.Get(), temporary.c_str(), name.c_str()); });
        }
    }
    if (renamed != 0) {
        if (errno == EEXIST) {
            Refuse(AppearedDuringSave);
            error.createdByAnother = true;
            return false;
        }
        return Fail(u"creating the file");
    }
    temporary.clear();
    if (!SyncFolder()) {
        const int syncError = errno;
        struct stat created {};
        if (Retried([&] {
                return calls.StatAt(temporaryLock.Get(), "", created, AT_EMPTY_PATH);
            }) == 0 &&
            NameIsFile(name.c_str(), created).value_or(false)) {
            Retried([&] { return calls.Unlink(folder.Get(), name.c_str()); });
        }
        error = {syncError, u"syncing the folder", {}};
        return false;
    }
    return true;
}

bool AtomicFile::LinkOldFile(std::string& oldName) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = saveNames->Make(attempt + 1000);
        if (Retried([&] { return calls.Link(folder.Get(), name.c_str(), candidate.c_str()); }) ==
            0) {
            oldName = candidate;
            return true;
        }
        if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS || errno == EMLINK) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

} // namespace texts
