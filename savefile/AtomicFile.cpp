#include "savefile/AtomicFile.h"

#include "encoding/TextCodec.h"
#include "savefile/AtomicFileCalls.h"
#include "savefile/WritersLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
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
// What Append copies at a time, between two moves of the progress mark, and what it reads at a
// time where the file system cannot copy.
constexpr std::size_t CopyBlock = std::size_t{8} * 1024 * 1024;
constexpr std::size_t ReadBlock = std::size_t{256} * 1024;
constexpr std::size_t DefaultLongestName = NAME_MAX;
// Names tried for the temporary file, and the same number again, from OldFileAttempts on, for a
// second name of the old file.
constexpr unsigned Attempts = 100;
constexpr unsigned OldFileAttempts = 1000;
constexpr std::u16string_view AnotherOwner =
    u"it belongs to another user, and a save by you would make the new file yours, with the "
    u"right to change who may read or write it; it is left as it is.";
constexpr std::u16string_view AnotherGroup =
    u"its group is one you are not in, and a save by you would give the new file another group; "
    u"it is left as it is.";
constexpr std::u16string_view RightsNotKept =
    u"this file system does not take the file's owner, group and permissions for a new file, so "
    u"a save would change who may read or write it; it is left as it is.";
constexpr std::u16string_view TemporaryChanged =
    u"the file changed during the save: another program put a different file in place of the "
    u"new one before it could replace the file, which is left as it was.";
constexpr std::u16string_view AppearedDuringSave =
    u"the file changed during the save: another program created it, and that file is left as it "
    u"is.";

// How renameat2 fails where the file system has no RENAME_EXCHANGE or RENAME_NOREPLACE: the
// save then takes the older way to the same end.
bool NoRenameFlags(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// A file system, or a file, that takes no further hard link.
bool NoHardLinks(int error) {
    return error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK;
}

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
    // A name whose file is no longer the one this save made is another program's now: kept.
    if (!temporary.empty() &&
        (!temporaryKnown || NameIsFile(temporary.c_str(), temporaryStatus).value_or(false))) {
        Retried([&] { return calls.Unlink(folder.Get(), temporary.c_str()); });
    }
    temporary.clear();
}

std::string AtomicFile::Candidate(unsigned attempt) const {
    return readableFolder.IsOpen() ? saveNames->Make(attempt) : saveNames->Numbered(attempt);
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
    // written but not read (mode 0300) still takes the save, under names a later save can try.
    readableFolder = FileDescriptor(Retried(
        [&] { return calls.OpenAt(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
    if (!readableFolder.IsOpen() && errno != EACCES && errno != EPERM) {
        return Fail(u"opening the folder");
    }
    const long longest = ::fpathconf(folder.Get(), _PC_NAME_MAX);
    saveNames.emplace(name, longest > 0 ? static_cast<std::size_t>(longest) : DefaultLongestName);
    if (!RemoveLeftovers() || (original.IsOpen() && !CheckLinks())) {
        return false;
    }

    // The content of an existing file stays private until its own permissions are set; a new
    // file gets the usual ones, as the umask allows.
    const mode_t mode = original.IsOpen() ? 0600 : 0666;
    for (unsigned attempt = 0; attempt < Attempts && fd < 0; ++attempt) {
        const std::string candidate = Candidate(attempt);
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
        temporaryKnown = false;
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

// A replace gives the pack's name to a new file: other names of the old file would keep the old
// content without a word, so a file with several names is left alone.
bool AtomicFile::CheckLinks() {
    struct stat now {};
    if (Retried([&] { return calls.StatAt(original.Get(), "", now, AT_EMPTY_PATH); }) != 0) {
        return Fail(u"looking up the file");
    }
    if (now.st_nlink <= 1) {
        return true;
    }
    return Refuse(u"the file has " + std::u16string(DecodeUtf8(std::to_string(now.st_nlink - 1))) +
                      u" other name(s) (hard links). A save puts a new file in its place, and the "
                      u"other names would keep the old content, so it is left as it is; save to "
                      u"a file of one name, or remove the other names first.",
                  EMLINK);
}

// The lock tells a later save that this one is alive and its temporary file is no leftover.
// Until it is taken, the new file looks like the leftover of a dead save to another save that is
// clearing leftovers (saves that create the pack take no lock on it, so they run side by side),
// and that save may take the lock and remove the name: false then, and another name is tried.
// Once this save holds the lock, no other save removes the name.
std::optional<bool> AtomicFile::ClaimTemporary() {
    if (Retried([&] { return calls.Lock(fd); }) != 0 && !NoLocksHere(errno)) {
        return errno == EAGAIN || errno == EACCES ? std::optional(false) : std::nullopt;
    }
    if (Retried([&] { return calls.StatAt(fd, "", temporaryStatus, AT_EMPTY_PATH); }) != 0) {
        return std::nullopt;
    }
    temporaryKnown = true;
    return NameIsFile(temporary.c_str(), temporaryStatus);
}

// A temporary file whose lock can be taken belongs to no live save: a save that died left it,
// holding the new content it did not finish or the old file it had swapped out.
bool AtomicFile::RemoveLeftovers() {
    std::vector<std::string> leftovers;
    if (readableFolder.IsOpen()) {
        const int listing = Retried([&] { return calls.Duplicate(readableFolder.Get()); });
        if (listing < 0) {
            return Fail(u"listing the folder");
        }
        const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(listing));
        if (!directory) {
            const int listError = errno;
            ::close(listing);
            errno = listError;
            return Fail(u"listing the folder");
        }
        while (const dirent* entry = ::readdir(directory.get())) {
            if (saveNames->IsOurs(entry->d_name)) {
                leftovers.emplace_back(entry->d_name);
            }
        }
    } else {
        for (unsigned attempt = 0; attempt < Attempts; ++attempt) {
            leftovers.push_back(saveNames->Numbered(attempt));
            leftovers.push_back(saveNames->Numbered(attempt + OldFileAttempts));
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
    return true;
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

bool AtomicFile::Append(const FileDescriptor& source, std::uint64_t from,
                        std::optional<std::uint64_t> length, std::uint64_t& appended,
                        int& readError) {
    appended = 0;
    if (fd < 0) {
        return false;
    }
    auto offset = static_cast<off_t>(from);
    std::uint64_t left = length.value_or(std::numeric_limits<std::uint64_t>::max());
    // A short range costs less read into the buffer than copied by calls of its own.
    const bool copy = !copyUnsupported && left >= BufferSize;
    if (copy && (!Flush() || (!CopyThrough(source, offset, left, appended) && !copyUnsupported))) {
        return false;
    }
    // What the copy left: all of it where the file system cannot copy, or nothing but an end of
    // the source that a read confirms (a file system may also copy nothing without saying so).
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(left, ReadBlock)));
    while (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, ReadBlock));
        const ssize_t count =
            Retried([&] { return ::pread(source.Get(), chunk.data(), want, offset); });
        if (count < 0) {
            readError = errno;
            return false;
        }
        if (count == 0) {
            return true; // the source ends here
        }
        if (!Write(std::string_view(chunk.data(), static_cast<std::size_t>(count)))) {
            return false;
        }
        offset += count;
        left -= static_cast<std::uint64_t>(count);
        appended += static_cast<std::uint64_t>(count);
    }
    return true;
}

bool AtomicFile::CopyThrough(const FileDescriptor& source, off_t& offset, std::uint64_t& left,
                             std::uint64_t& appended) {
    while (left > 0) {
        Beat();
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, CopyBlock));
        const ssize_t count =
            Retried([&] { return calls.CopyRange(source.Get(), offset, fd, want); });
        if (count == 0) {
            return true; // the end of the source, or a copy that does nothing: the reads tell
        }
        if (count < 0) {
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                copyUnsupported = true;
                return false;
            }
            return Fail(u"copying the old content into the new file");
        }
        left -= static_cast<std::uint64_t>(count);
        appended += static_cast<std::uint64_t>(count);
    }
    return true;
}

bool AtomicFile::Flush() {
    if (!WriteThrough(buffer)) {
        return false;
    }
    buffer.clear();
    return true;
}

// A mark that cannot be moved only makes a waiter give up sooner: its failure is no save's.
void AtomicFile::Beat() {
    if (!original.IsOpen()) {
        return;
    }
    const off_t next =
        writers_lock::ProgressStart + static_cast<off_t>(beats++ % writers_lock::ProgressSlots);
    if (Retried([&] { return calls.LockRange(original.Get(), F_RDLCK, next, 1); }) != 0) {
        return;
    }
    if (progressMark && *progressMark != next) {
        Retried([&] { return calls.LockRange(original.Get(), F_UNLCK, *progressMark, 1); });
    }
    progressMark = next;
}

bool AtomicFile::WriteThrough(std::string_view bytes) {
    Beat();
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
        // A folder that cannot be read cannot be opened for a sync either; syncing its whole
        // file system, through the new file, makes the rename durable all the same.
        return Retried([&] { return calls.SyncFileSystem(temporaryLock.Get()); }) == 0;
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

// The new file takes every right of the old one before it takes its name: owner, group,
// extended attributes (ACLs among them) and mode, in that order, since a change of owner clears
// the set-id bits and an ACL sets the mode's group bits. Whatever cannot be carried over fails
// the save, so no save changes who may read or write the file.
bool AtomicFile::KeepRights() {
    const uid_t owner = originalStatus.st_uid;
    const gid_t group = originalStatus.st_gid;
    struct stat own {};
    if (Retried([&] { return calls.StatAt(fd, "", own, AT_EMPTY_PATH); }) != 0) {
        return Fail(u"keeping the owner of the file");
    }
    if (own.st_uid != owner || own.st_gid != group) {
        const uid_t newOwner = own.st_uid != owner ? owner : static_cast<uid_t>(-1);
        if (Retried([&] { return calls.Fchown(fd, newOwner, group); }) != 0) {
            if (errno != EPERM) {
                return Fail(u"keeping the owner of the file");
            }
            return Refuse(own.st_uid != owner ? AnotherOwner : AnotherGroup, EPERM);
        }
    }
    if (!CopyAttributes()) {
        return false;
    }
    if (Retried([&] { return calls.Fchmod(fd, originalStatus.st_mode & 07777); }) != 0) {
        return Fail(u"keeping the permissions of the file");
    }
    if (Retried([&] { return calls.StatAt(fd, "", own, AT_EMPTY_PATH); }) != 0) {
        return Fail(u"keeping the permissions of the file");
    }
    if ((own.st_mode & 07777) != (originalStatus.st_mode & 07777) || own.st_uid != owner ||
        own.st_gid != group) {
        return Refuse(RightsNotKept, EPERM);
    }
    return true;
}

std::optional<std::vector<std::string>> AtomicFile::AttributeNames(int file) {
    std::vector<char> names;
    for (;;) {
        const ssize_t size = Retried([&] { return calls.ListAttributes(file, nullptr, 0); });
        if (size < 0) {
            if (errno == ENOTSUP) {
                return std::vector<std::string>{}; // a file system without them
            }
            return std::nullopt;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed =
            Retried([&] { return calls.ListAttributes(file, names.data(), names.size()); });
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            break;
        }
        if (errno != ERANGE) {
            return std::nullopt; // ERANGE: one was added meanwhile
        }
    }
    std::vector<std::string> list;
    for (std::size_t begin = 0; begin < names.size();) {
        const std::size_t end =
            std::find(names.begin() + static_cast<std::ptrdiff_t>(begin), names.end(), '\0') -
            names.begin();
        list.emplace_back(names.data() + begin, end - begin);
        begin = end + 1;
    }
    return list;
}

std::optional<std::string> AtomicFile::AttributeValue(int file, const std::string& attribute) {
    std::string value;
    for (;;) {
        const ssize_t size =
            Retried([&] { return calls.GetAttribute(file, attribute.c_str(), nullptr, 0); });
        if (size < 0) {
            return std::nullopt;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = Retried([&] {
            return calls.GetAttribute(file, attribute.c_str(), value.data(), value.size());
        });
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

bool AtomicFile::RefuseAttribute(const std::string& attribute, int attributeError) {
    std::u16string problem = u"its extended attribute \"";
    problem += DecodeUtf8(attribute);
    problem += u"\" cannot be given to the new file (";
    problem += DecodeUtf8(std::strerror(attributeError));
    problem += u"), and a save never leaves a file with other rights, so it is left as it is.";
    return Refuse(std::move(problem), attributeError);
}

// Those the new file has of its own (an ACL inherited from the folder, say) go first, then the
// old file's are set where they differ.
bool AtomicFile::CopyAttributes() {
    const std::optional<std::vector<std::string>> wanted = AttributeNames(original.Get());
    if (!wanted) {
        return Fail(u"reading the extended attributes of the file");
    }
    const std::optional<std::vector<std::string>> present = AttributeNames(fd);
    if (!present) {
        return Fail(u"reading the extended attributes of the new file");
    }
    for (const std::string& attribute : *present) {
        if (std::find(wanted->begin(), wanted->end(), attribute) == wanted->end() &&
            Retried([&] { return calls.RemoveAttribute(fd, attribute.c_str()); }) != 0 &&
            errno != ENODATA) {
            return RefuseAttribute(attribute, errno);
        }
    }
    for (const std::string& attribute : *wanted) {
        const std::optional<std::string> value = AttributeValue(original.Get(), attribute);
        if (!value) {
            if (errno == ENODATA) {
                continue; // removed meanwhile
            }
            return Fail(u"reading the extended attributes of the file");
        }
        if (AttributeValue(fd, attribute) == value) {
            continue;
        }
        if (Retried([&] {
                return calls.SetAttribute(fd, attribute.c_str(), value->data(), value->size());
            }) != 0) {
            return RefuseAttribute(attribute, errno);
        }
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd < 0 || !Flush()) {
        return false;
    }
    if (original.IsOpen() && !KeepRights()) {
        return false;
    }
    Beat();
    if (Retried([&] { return calls.Fsync(fd); }) != 0) {
        return Fail(u"syncing the new content to disk");
    }
    // A second descriptor keeps the temporary file's lock while the first is closed, which is
    // where a network file system reports a failed write.
    temporaryLock = FileDescriptor(Retried([&] { return calls.Duplicate(fd); }));
    if (!temporaryLock.IsOpen()) {
        return Fail(u"keeping the new file locked");
    }
    const int closing = fd;
    fd = -1;
    if (calls.Close(closing) != 0 && errno != EINTR) {
        return Fail(u"closing the new content");
    }
    // The temporary name must still hold the file written: a file renamed over it meanwhile
    // would otherwise become the pack.
    const std::optional<bool> ours = NameIsFile(temporary.c_str(), temporaryStatus);
    if (!ours) {
        return Fail(u"replacing the file");
    }
    if (!*ours) {
        temporary.clear();
        return Refuse(TemporaryChanged);
    }
    return original.IsOpen() ? ReplaceExisting() : CreateNew();
}

// The new content is in place but its folder is not known to be on disk: the save stands, and
// says so.
bool AtomicFile::InPlaceUnsynced(int syncError) {
    error = {syncError, u"syncing the folder", {}};
    error.unsynced = true;
    return true;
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
        // The temporary name now holds what the name held and the name the new file, unless
        // another file took either name in the instant before or after; a mismatch is undone.
        int lookupError = 0;
        const std::optional<bool> oldAside = NameIsOriginal(temporary.c_str());
        lookupError = oldAside ? lookupError : errno;
        const std::optional<bool> newInPlace = NameIsFile(name.c_str(), temporaryStatus);
        lookupError = newInPlace ? lookupError : errno;
        // A file under the name that is not the new one is undone only while the old file is
        // known to be under the temporary name: otherwise the way back would give the pack's name
        // to whatever was renamed over the temporary file.
        if (newInPlace == false || (!newInPlace && oldAside == true)) {
            if (oldAside == true && exchange() == 0) {
                // Discard removes the temporary name only if it holds the new file again.
                errno = lookupError;
                return newInPlace ? Refuse(ChangedDuringSave) : Fail(u"replacing the file");
            }
            if (newInPlace == false) {
                temporary.clear(); // the old file, or another program's: kept
                return Refuse(ChangedDuringSave);
            }
            // The lookup failed and so did the way back: the exchange gave the name to the new
            // file, and the save goes on from there.
        }
        if (oldAside == false) {
            temporary.clear(); // another program's file, renamed over the temporary one: kept
        }
        // Until the folder is synced, the old file under the temporary name is the way back.
        if (!SyncFolder()) {
            const int syncError = errno;
            if (temporary.empty() || exchange() != 0) {
                // The new file keeps the name; the old one under the temporary name goes.
                Replaced(temporary);
                return InPlaceUnsynced(syncError);
            }
            errno = syncError;
            return Fail(u"syncing the folder"); // the new content, back under its name, goes
        }
        return Replaced(temporary);
    }
    if (!NoRenameFlags(errno)) {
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
            error = {syncError, u"syncing the folder", {}};
            return false;
        }
        unlinkOld();
        return InPlaceUnsynced(syncError);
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
    if (renamed != 0 && NoRenameFlags(errno)) {
        // Without that flag a hard link takes the name only where it is free; a file system
        // without hard links gets a plain rename.
        renamed =
            Retried([&] { return calls.Link(folder.Get(), temporary.c_str(), name.c_str()); });
        if (renamed == 0) {
            Retried([&] { return calls.Unlink(folder.Get(), temporary.c_str()); });
        } else if (NoHardLinks(errno)) {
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
        // The new pack goes again, unless its name no longer names it (then it is not in place)
        // or the removal fails (then it is, unsynced).
        const std::optional<bool> created = NameIsFile(name.c_str(), temporaryStatus);
        if (created && *created &&
            Retried([&] { return calls.Unlink(folder.Get(), name.c_str()); }) != 0) {
            return InPlaceUnsynced(syncError);
        }
        error = {syncError, u"syncing the folder", {}};
        return false;
    }
    return true;
}

bool AtomicFile::LinkOldFile(std::string& oldName) {
    for (unsigned attempt = 0; attempt < Attempts; ++attempt) {
        const std::string candidate = Candidate(attempt + OldFileAttempts);
        if (Retried([&] { return calls.Link(folder.Get(), name.c_str(), candidate.c_str()); }) ==
            0) {
            oldName = candidate;
            return true;
        }
        if (NoHardLinks(errno)) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

} // namespace texts
