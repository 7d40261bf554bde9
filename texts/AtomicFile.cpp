/*
 * Replaces a file by way of a temporary one in the same folder. Begin resolves the target and
 * opens the temporary file, Write gathers bytes, and Commit flushes, restores owner and mode,
 * syncs, closes and then swaps the names; they must be called in that order. Until the swap the
 * target is untouched, and a failure there records its errno and step and removes the temporary
 * file. After it, a failed folder sync makes Commit try to undo the swap.
 */
#include "texts/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace texts {

namespace {

constexpr std::size_t BufferSize = std::size_t{64} * 1024;
constexpr int MaxLinkDepth = 40;

// "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x", so the result can be opened as
// a folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, existing or not.
bool FollowLinks(std::string& path, int& error) {
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        struct stat status {};
        // A failed lstat also ends the chain, so a name that does not exist yet is accepted as the
        // target.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return true;
        }
        // Some file systems, proc among them, report size 0 for a link; 255 stands in then.
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                         '\0');
        const ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
        if (size < 0) {
            error = errno;
            return false;
        }
        link.resize(static_cast<std::size_t>(size));
        // A relative link counts from the folder the link is in, not the working directory: "/a/b"
        // pointing to "c/d" becomes "/a/c/d".
        if (link.empty() || link.front() != '/') {
            std::string relative = FolderOf(path);
            relative += '/';
            relative += link;
            link = std::move(relative);
        }
        path = std::move(link);
    }
    error = ELOOP;
    return false;
}

// Turns "/x/a.ini" into "/x/.a.ini." plus eight letters or digits. The folder stays the same
// because rename and exchange work only within one file system. The name is merely unlikely to be
// taken; callers rely on EEXIST and try the next attempt.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    auto mix =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= (static_cast<std::uint64_t>(::getpid()) << 32) ^ (attempt * 0x9E3779B97F4A7C15ULL);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[mix % 36]);
        mix /= 36;
    }
    return folder + "." + base + "." + suffix;
}

} // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

// errno is read before Discard, whose close and unlink may overwrite it. Callers that make other
// calls after the failure put errno back first.
bool AtomicFile::Fail(std::u16string_view step) {
    error = {errno, step};
    Discard();
    return false;
}

// Both members are reset once dealt with, so a second call does nothing. After a successful Commit
// both are already clear, and the destructor removes nothing.
void AtomicFile::Discard() {
    if (fd >= 0) {
        calls.Close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        calls.Unlink(temporary.c_str());
        temporary.clear();
    }
}

bool AtomicFile::Begin(const std::string& path) {
    target = path;
    int linkError = 0;
    if (!FollowLinks(target, linkError)) {
        errno = linkError;
        return Fail(u"following the symbolic link");
    }
    struct stat status {};
    targetExists = ::stat(target.c_str(), &status) == 0;
    if (targetExists) {
        // Drops the file type but keeps the set-id and sticky bits with the permissions: 0100644
        // becomes 0644.
        targetMode = status.st_mode & 07777;
        targetOwner = status.st_uid;
        targetGroup = status.st_gid;
    }
    // The content of an existing file stays private until its own permissions are set; a new
    // file gets the usual ones, as the umask allows.
    const mode_t mode = targetExists ? 0600 : 0666;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(target, attempt);
        // O_EXCL makes an existing name fail with EEXIST instead of opening a file that belongs to
        // something else.
        fd = calls.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            temporary = name;
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return Fail(u"creating a temporary file beside it");
}

// Small pieces are gathered: with 60000 bytes waiting, 10000 more would pass 65536, so the 60000
// are written first and the 10000 wait. A piece of 65536 or more is written at once, after what
// was waiting, which keeps the order.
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
    buffer.assign(bytes);
    return Flush();
}

bool AtomicFile::Flush() {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // A write may take only part of the bytes, so the loop goes on from what is done.
        const ssize_t count = calls.Write(fd, buffer.data() + done, buffer.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A count of zero sets no errno, so EIO is supplied for the report.
            if (count == 0) {
                errno = EIO;
            }
            return Fail(u"writing the new content");
        }
        done += static_cast<std::size_t>(count);
    }
    buffer.clear();
    return true;
}

bool AtomicFile::SyncFolder() {
    const std::string folder = FolderOf(target);
    const int folderFd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0) {
        return false;
    }
    // EINVAL: the file system has no sync for folders; there is nothing more to make durable.
    if (calls.Fsync(folderFd) != 0 && errno != EINVAL) {
        const int syncError = errno;
        calls.Close(folderFd);
        errno = syncError;
        return false;
    }
    return calls.Close(folderFd) == 0;
}

bool AtomicFile::Commit() {
    if (fd < 0 || !Flush()) {
        return false;
    }
    if (targetExists) {
        struct stat own {};
        if (::fstat(fd, &own) == 0 && (own.st_uid != targetOwner || own.st_gid != targetGroup) &&
            calls.Fchown(fd, targetOwner, targetGroup) != 0) {
            // Only root gives a file away; an owner who is in the file's group keeps that.
            if (errno != EPERM ||
                (calls.Fchown(fd, static_cast<uid_t>(-1), targetGroup) != 0 && errno != EPERM)) {
                return Fail(u"keeping the owner of the file");
            }
        }
        // After the owner: a change of owner clears the set-id bits.
        if (calls.Fchmod(fd, targetMode) != 0) {
            return Fail(u"keeping the permissions of the file");
        }
    }
    // The content must reach the disk before the names change; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (calls.Fsync(fd) != 0) {
        return Fail(u"syncing the new content to disk");
    }
    const int closing = fd;
    // Cleared before closing, so that Discard does not close the same number again if Close fails.
    fd = -1;
    if (calls.Close(closing) != 0) {
        return Fail(u"closing the new content");
    }

    if (targetExists && calls.Exchange(temporary.c_str(), target.c_str()) == 0) {
        // The old file now has the temporary name: until the folder is synced it is the way back.
        if (!SyncFolder()) {
            const int syncError = errno;
            // Swapping back puts the new content under the temporary name again, where Fail
            // removes it.
            if (calls.Exchange(temporary.c_str(), target.c_str()) != 0) {
                temporary.clear(); // it holds the old content now: never removed
            }
            errno = syncError;
            return Fail(u"syncing the folder");
        }
        calls.Unlink(temporary.c_str());
        temporary.clear();
        return true;
    }
    // These three codes mean that exchange is not supported here, and the rename below takes over.
    // For a new file no exchange was tried, so errno says nothing and is not looked at.
    if (targetExists && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return Fail(u"replacing the file");
    }
    // Without exchange, a second name for the old file is the way back until the folder is
    // synced; a file system without hard links goes without.
    std::string oldFile;
    if (targetExists && !LinkOldFile(oldFile)) {
        return Fail(u"keeping the old file until the new one is in place");
    }
    if (calls.Rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        if (!oldFile.empty()) {
            calls.Unlink(oldFile.c_str());
        }
        errno = renameError;
        return Fail(targetExists ? u"replacing the file" : u"creating the file");
    }
    temporary.clear();
    if (!SyncFolder()) {
        const int syncError = errno;
        // A new file is taken away again; a replaced one gets its old content back by renaming the
        // second name over it.
        if (!targetExists) {
            calls.Unlink(target.c_str());
        } else if (!oldFile.empty() && calls.Rename(oldFile.c_str(), target.c_str()) == 0) {
            oldFile.clear();
        }
        if (!oldFile.empty()) {
            calls.Unlink(oldFile.c_str());
        }
        // Set directly, since the undoing may have changed errno and no descriptor or temporary
        // name is left to discard.
        error = {syncError, u"syncing the folder"};
        return false;
    }
    if (!oldFile.empty()) {
        calls.Unlink(oldFile.c_str());
    }
    return true;
}

// True with an empty name means that no second name could be made and the caller goes on without
// one; false is a real failure.
bool AtomicFile::LinkOldFile(std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = TemporaryName(target, attempt + 1000);
        if (calls.Link(target.c_str(), candidate.c_str()) == 0) {
            name = candidate;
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
