#include "encoding/PathCodec.h"
#include "savefile/AtomicFile.h"
#include "savefile/AtomicFileCalls.h"
#include "savefile/WritersLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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
// A free turn that the waiters ahead leave untaken this long (one of them is stopped, say) goes
// to whoever takes it; long enough that a waiter slowed by a busy machine keeps its place.
constexpr auto TurnLeftFree = std::chrono::seconds(1);
// Time enough for the saves waiting at a replaced file to come over to the new one, a few polls.
constexpr auto HandoverGrace = std::chrono::milliseconds(10);

constexpr std::u16string_view FolderInTheWay = u"a folder of that name is in the way.";
constexpr std::u16string_view NotRegularFile = u"it is not a regular file.";
constexpr std::u16string_view DanglingLink =
    u"it is a symbolic link to a file that does not exist, and a save does not create the file "
    u"a link points to.";
constexpr std::u16string_view InUse =
    u"the pack is in use by another save that has not finished; try again in a moment.";

bool CannotWrite(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The components of path in reverse order, so that the next one is the last; the final one is
// taken off into last. Empty components and "." are left out: they name the folder they are in.
std::vector<std::string> Components(std::string_view path, std::string& last) {
    std::vector<std::string> components;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        components.emplace_back(path.substr(begin, slash - begin));
        begin = slash + 1;
    }
    last = std::move(components.back());
    components.pop_back();
    std::erase_if(components, [](const std::string& part) { return part.empty() || part == "."; });
    std::reverse(components.begin(), components.end());
    return components;
}

std::string Joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string path = folder;
    if (path.back() != '/') {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

} // namespace

// The kernel's rule for links in shared folders, applied everywhere and by the program itself,
// since the system may not apply it: a link is followed only when it belongs to the user, to
// root, or to the owner of the folder that holds it (who could change that folder anyway).
std::optional<bool> AtomicFile::MayFollow(const struct stat& link, int holder) const {
    if (link.st_uid == ::geteuid() || link.st_uid == 0) {
        return true;
    }
    struct stat folderStatus {};
    if (Retried([&] { return calls.StatAt(holder, "", folderStatus, AT_EMPTY_PATH); }) != 0) {
        return std::nullopt;
    }
    return link.st_uid == folderStatus.st_uid;
}

bool AtomicFile::RefuseLink(const std::string& link) {
    std::u16string problem = u"\"";
    problem += ReadablePath(DecodePath(link));
    problem += u"\" is a symbolic link of another user, in a folder that user does not own, so it "
               u"is not followed.";
    return Refuse(std::move(problem), EPERM);
}

std::optional<std::string> AtomicFile::ReadLink(const FileDescriptor& link,
                                                const struct stat& status) {
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1,
                       '\0');
    const ssize_t size =
        Retried([&] { return calls.ReadLinkAt(link.Get(), "", target.data(), target.size()); });
    if (size == 0 || static_cast<std::size_t>(size) == target.size()) {
        errno = size == 0 ? ENOENT : ENAMETOOLONG;
    }
    if (size <= 0 || static_cast<std::size_t>(size) == target.size()) {
        Fail(u"following the symbolic link");
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(size));
    return target;
}

// Opens the folder of path one component at a time, each from the descriptor of the one before,
// starting at `from` (the folder a relative path is relative to), and holds it in `folder`; the
// last component goes to `name`. Links among the folders follow the rule of MayFollow, and a
// link's target is read from the link itself and looked up from the folder that holds it, so no
// name is ever looked up twice from the top.
bool AtomicFile::OpenFolder(FileDescriptor from, std::string spelled, std::string_view path,
                            int& links) {
    std::vector<std::string> pending = Components(path, name);
    FileDescriptor current = std::move(from);
    if (!path.empty() && path.front() == '/') {
        current =
            FileDescriptor(Retried([&] { return calls.OpenAt(AT_FDCWD, "/", FolderFlags, 0); }));
        spelled.assign(1, '/'); // not = "/", which g++ -O3 takes for an overlapping copy
    }
    while (current.IsOpen() && !pending.empty()) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        FileDescriptor next(Retried([&] {
            return calls.OpenAt(current.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
        }));
        struct stat status {};
        if (!next.IsOpen() ||
            Retried([&] { return calls.StatAt(next.Get(), "", status, AT_EMPTY_PATH); }) != 0) {
            return Fail(u"opening its folder");
        }
        const std::string partPath = Joined(spelled, part);
        if (S_ISLNK(status.st_mode)) {
            if (++links > MaxLinkDepth) {
                errno = ELOOP;
                return Fail(u"following the symbolic link");
            }
            const std::optional<bool> allowed = MayFollow(status, current.Get());
            if (!allowed) {
                return Fail(u"following the symbolic link");
            }
            if (!*allowed) {
                return RefuseLink(partPath);
            }
            const std::optional<std::string> target = ReadLink(next, status);
            if (!target) {
                return false;
            }
            std::string targetLast;
            std::vector<std::string> targetParts = Components(*target, targetLast);
            if (!targetLast.empty() && targetLast != ".") {
                targetParts.insert(targetParts.begin(), std::move(targetLast));
            }
            pending.insert(pending.end(), targetParts.begin(), targetParts.end());
            if (target->front() == '/') {
                current = FileDescriptor(
                    Retried([&] { return calls.OpenAt(AT_FDCWD, "/", FolderFlags, 0); }));
                spelled.assign(1, '/');
            }
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return Fail(u"opening its folder");
        }
        current = std::move(next);
        spelled = partPath;
    }
    if (!current.IsOpen()) {
        return Fail(u"opening its folder");
    }
    folder = std::move(current);
    folderName = std::move(spelled);
    return true;
}

bool AtomicFile::Open(const std::string& path) {
    error = {};
    int links = 0;
    bool fromLink = false; // the name is a link's target
    FileDescriptor workingFolder;
    if (path.empty() || path.front() != '/') {
        workingFolder =
            FileDescriptor(Retried([&] { return calls.OpenAt(AT_FDCWD, ".", FolderFlags, 0); }));
        if (!workingFolder.IsOpen()) {
            return Fail(u"opening its folder");
        }
    }
    if (!OpenFolder(std::move(workingFolder), {}, path, links)) {
        return false;
    }
    // The wait for the lock lasts as long as the saves before this one make progress; the ticket
    // keeps this save's place among the waiters, whatever file the name comes to name.
    const auto start = std::chrono::steady_clock::now();
    ticket =
        std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
    auto deadline = start + LockPatience;
    for (int lookup = 0; lookup < MaxLookups; ++lookup) {
        if (name.empty() || name == "." || name == "..") {
            return Refuse(FolderInTheWay, EISDIR);
        }
        struct stat status {};
        if (Retried([&] {
                return calls.StatAt(folder.Get(), name.c_str(), status, AT_SYMLINK_NOFOLLOW);
            }) != 0) {
            if (errno != ENOENT) {
                return Fail(u"looking up the file");
            }
            return !fromLink || Refuse(DanglingLink, ENOENT);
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
                handedOver = true;
                --lookup;
                deadline = std::chrono::steady_clock::now() + LockPatience;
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
        const std::optional<bool> allowed = MayFollow(status, folder.Get());
        if (!allowed) {
            return Fail(u"following the symbolic link");
        }
        if (!*allowed) {
            return RefuseLink(Joined(folderName, name));
        }
        const std::optional<std::string> target = ReadLink(link, status);
        if (!target) {
            return false;
        }
        // A relative target is looked up from the folder held, not again from the top.
        FileDescriptor holder(
            Retried([&] { return calls.OpenAt(folder.Get(), ".", FolderFlags, 0); }));
        if (!holder.IsOpen()) {
            return Fail(u"following the symbolic link");
        }
        if (!OpenFolder(std::move(holder), folderName, *target, links)) {
            return false;
        }
        fromLink = true;
    }
    return Refuse(ChangedDuringSave);
}

AtomicFile::Found AtomicFile::OpenName(std::chrono::steady_clock::time_point& deadline) {
    constexpr int OpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Opened for writing, since a write lock needs that; O_NONBLOCK keeps a FIFO put in place of
    // the file from stalling the save, and has no effect on a regular file.
    FileDescriptor file(
        Retried([&] { return calls.OpenAt(folder.Get(), name.c_str(), O_RDWR | OpenFlags, 0); }));
    int writeError = 0;
    if (!file.IsOpen() && CannotWrite(errno)) {
        writeError = errno;
        file = FileDescriptor(Retried(
            [&] { return calls.OpenAt(folder.Get(), name.c_str(), O_RDONLY | OpenFlags, 0); }));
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
            if (waited) {
                // Its turn is kept until this save holds the turn of the file the name names, so
                // that no save that came later gets ahead on the way.
                handedFrom = std::move(file);
                return Found::Handed;
            }
            return Found::Again;
        }
    }
    original = std::move(file);
    handedFrom = FileDescriptor();
    progressMark.reset();
    if (writeError == 0) {
        Beat(); // the turn taken is progress to those waiting
    }
    readOnlyError = writeError;
    return Found::File;
}

// Writers lock the file they read. The lock belongs to that file, not to its name, and a save
// gives the name to a new file: a writer that waited then holds the lock on a file that lost
// its name. So a writer checks, once it holds the lock, that the name still names the file it
// locked, and otherwise looks the name up again. Since every writer replaces the file only while
// it holds that lock and the name still names the locked file, the lock passes from writer to
// writer across every replace.
//
// Waiters are served in turn: each puts its ticket in the file's queue and leaves a free turn to
// any waiter with an earlier ticket, unless that one leaves it free too long. A waiter waits as
// long as the holder shows progress (its mark moves, or the turn passes on) and gives up only
// after LockPatience without any. The wait is a poll rather than a blocking wait, which could only
// be given a deadline by a signal.
bool AtomicFile::Lock(const FileDescriptor& file, std::chrono::steady_clock::time_point& deadline,
                      bool& waited) {
    using writers_lock::ProgressSlots;
    using writers_lock::ProgressStart;
    using writers_lock::QueueStart;
    const off_t place = QueueStart + ticket;
    bool queued = false;
    std::optional<off_t> lastMark;
    bool turnFree = false;    // seen free since freeSince
    struct stat lastNamed {}; // the file the name named at the last look
    std::chrono::steady_clock::time_point freeSince{};
    const auto leaveQueue = [&] {
        if (queued) {
            calls.LockRange(file.Get(), F_UNLCK, place, 1);
        }
    };
    for (;; waited = true) {
        const auto now = std::chrono::steady_clock::now();
        off_t earlier = QueueStart;
        const int ahead = Retried([&] { return calls.FindLock(file.Get(), earlier, ticket); });
        if (ahead < 0 && !NoLocksHere(errno)) {
            leaveQueue();
            return Fail(u"locking the file");
        }
        // A save that came here fresh, once it has waited, leaves a turn just let go free a
        // little longer: older saves that waited at the file this one replaced are on their way.
        const auto freeFor = [&](std::chrono::milliseconds span) {
            return turnFree && now - freeSince >= span;
        };
        const bool mayTake =
            ahead > 0 ? freeFor(TurnLeftFree) : !waited || handedOver || freeFor(HandoverGrace);
        if (mayTake) {
            if (Retried([&] { return calls.Lock(file.Get()); }) == 0 || NoLocksHere(errno)) {
                leaveQueue();
                return true;
            }
            if (errno != EAGAIN && errno != EACCES) {
                leaveQueue();
                return Fail(u"locking the file");
            }
        }
        if (!queued) {
            // Where the queue cannot be joined (EAGAIN from a lock over it), the wait goes on
            // without a place in it.
            const int joined =
                Retried([&] { return calls.LockRange(file.Get(), F_RDLCK, place, 1); });
            if (joined != 0 && errno != EAGAIN && errno != EACCES && !NoLocksHere(errno)) {
                return Fail(u"locking the file");
            }
            queued = joined == 0;
        }
        off_t mark = ProgressStart;
        const int marked = Retried([&] { return calls.FindLock(file.Get(), mark, ProgressSlots); });
        off_t turn = writers_lock::TurnStart;
        const int held =
            Retried([&] { return calls.FindLock(file.Get(), turn, writers_lock::TurnLength); });
        if (marked < 0 || held < 0) {
            leaveQueue();
            return Fail(u"locking the file");
        }
        // A save replacing the pack is progress as well, seen from a file the pack has left.
        struct stat named {};
        const bool renamed =
            Retried([&] {
                return calls.StatAt(folder.Get(), name.c_str(), named, AT_SYMLINK_NOFOLLOW);
            }) == 0 &&
            !SameFile(named, lastNamed);
        if (renamed) {
            lastNamed = named;
        }
        if ((marked == 1 && mark != lastMark) || renamed) {
            lastMark = mark;
            deadline = now + LockPatience;
        }
        if (held == 0 && !turnFree) {
            freeSince = now;
        }
        turnFree = held == 0;
        if (now >= deadline) {
            leaveQueue();
            return Refuse(InUse, EAGAIN);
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
