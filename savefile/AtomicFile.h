#pragma once

#include "savefile/FileDescriptor.h"
#include "savefile/FileSystemCalls.h"
#include "savefile/SaveNames.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace texts {

// What went wrong in a replacement: either a step and its errno, or a problem that no errno
// describes, in a sentence for the user.
struct AtomicFileError {
    int error = 0;
    std::u16string_view step;
    std::u16string problem;
    // Another writer created the file while this save meant to: planning again may succeed.
    bool createdByAnother = false;
    // The folder takes no new file, so the file cannot be replaced there, whatever its own
    // permissions.
    bool folderReadOnly = false;
    // Commit succeeded, the new content is in place, but the folder could not be synced: the
    // replace may not survive a crash of the system.
    bool unsynced = false;
};

// Replaces a file all at once, the way a save must where other users and other saves are about.
//
// Open looks the path up once, one folder at a time from the one before: it holds the file's
// folder and the file itself open from the first read to the replace, and every later step names
// the file relative to that folder. A symbolic link anywhere in the path is followed only when it
// belongs to the user running the program, to root, or to the owner of the folder that holds it,
// and its target is looked up from that folder; a link at the end that points nowhere is refused
// rather than followed into a new file. Writers take turns, in the order they came (see Lock in
// AtomicFileLookup.cpp for how the turn outlives the replace): Open waits as long as the writer
// ahead makes progress, and gives up, the pack in use, after five seconds without any; the caller
// then plans its change from the file as the last writer left it. Readers take no lock, since they
// only ever see a whole old or whole new file.
//
// Begin refuses a file of several names (a replace would leave the others with the old content),
// then creates a temporary file beside the target. Commit gives it every right of the old file
// (owner, group, extended attributes and ACLs, mode) or fails, syncs it, checks that the
// temporary name still holds it and swaps it with the target, then checks that the two names hold
// the old and the new file and syncs the folder. A name that has come to hold another file is
// undone where the old file is known to be under the other name, and the save says the file
// changed. Commit returns true exactly when the new content is in place; Error().unsynced then
// says that the folder could not be synced. When Commit returns false the target keeps every byte
// it had.
//
// Without RENAME_EXCHANGE, a second name (hard link) of the old file is the way back until the
// folder is synced, and the new file is renamed over the target; on a file system with neither,
// a failed sync of the folder comes too late for the way back, and the new file stays whole in
// its place, reported as unsynced. A folder that cannot be read (mode 0300) is synced through its
// file system (syncfs), and its temporary files take numbered names, so that a later save finds
// them without listing it. No temporary file outlives a save that returns, unless the system
// refuses to remove a name after the replace; those, and those of a save that died, are removed
// by the next save.
class AtomicFile {
public:
    explicit AtomicFile(const FileSystemCalls& calls = RealFileSystemCalls()) : calls(calls) {}
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Finds the file at path and, where it may be written, locks it. A missing file is fine.
    bool Open(const std::string& path);
    // The file as Open found it, positioned anywhere; not open when there was none, nor once
    // Commit has replaced it.
    [[nodiscard]] const FileDescriptor& Original() const { return original; }
    // Zero when the file may be replaced; otherwise why it may not (the file is read-only).
    [[nodiscard]] int ReadOnlyError() const { return readOnlyError; }

    // Creates the temporary file (after Open), first removing those of saves that died. Fails
    // for a read-only file.
    bool Begin();
    // Open and Begin in one, for a file whose old content does not matter.
    bool Begin(const std::string& path) { return Open(path) && Begin(); }
    // Buffered: a failure may show only at a later Write or at Commit.
    bool Write(std::string_view bytes);
    // Appends the bytes of source from offset `from`, `length` of them or all up to its end
    // where length is empty, copied by the file system where it can and read and written where
    // not. The count appended goes to appended: fewer than length where source ends first. False
    // when source cannot be read, its errno then in readError, or when the copy or a write
    // failed (Error() says why).
    bool Append(const FileDescriptor& source, std::uint64_t from,
                std::optional<std::uint64_t> length, std::uint64_t& appended, int& readError);
    // True when the new content is in place; Error().unsynced then says whether its folder
    // could not be synced.
    bool Commit();

    [[nodiscard]] const AtomicFileError& Error() const { return error; }

private:
    // Again: the name changed between two steps of the lookup; Handed: the name went to the file
    // of the save that held the lock while this one waited for it, which is its turn passing on.
    enum class Found { File, Again, Handed, Failed };
    bool OpenFolder(FileDescriptor from, std::string spelled, std::string_view path, int& links);
    // Whether the link may be followed from the folder holder; nothing when that cannot be found
    // out (errno says why).
    [[nodiscard]] std::optional<bool> MayFollow(const struct stat& link, int holder) const;
    bool RefuseLink(const std::string& link);
    std::optional<std::string> ReadLink(const FileDescriptor& link, const struct stat& status);
    Found OpenName(std::chrono::steady_clock::time_point& deadline);
    // Waits for the writers' lock until deadline, which progress of the holder moves on; waited
    // says whether another save held it.
    bool Lock(const FileDescriptor& file, std::chrono::steady_clock::time_point& deadline,
              bool& waited);
    // Moves the holder's progress mark on, for the saves waiting their turn.
    void Beat();
    // Takes the lock of the temporary file just created: false when another save took it
    // first, nothing when the lock or the lookup failed (errno says why).
    std::optional<bool> ClaimTemporary();
    // Whether name names the file of that status; nothing when that cannot be found out (errno
    // says why).
    [[nodiscard]] std::optional<bool> NameIsFile(const char* name, const struct stat& file) const;
    [[nodiscard]] std::optional<bool> NameIsOriginal(const char* name) const {
        return NameIsFile(name, originalStatus);
    }
    bool RemoveLeftovers();
    // A temporary name for the attempt: random where the folder can be listed, numbered where not.
    [[nodiscard]] std::string Candidate(unsigned attempt) const;
    bool CheckLinks();
    bool KeepRights();
    bool CopyAttributes();
    std::optional<std::vector<std::string>> AttributeNames(int file);
    std::optional<std::string> AttributeValue(int file, const std::string& attribute);
    bool RefuseAttribute(const std::string& attribute, int attributeError);
    bool InPlaceUnsynced(int syncError);

    bool Fail(std::u16string_view step);
    bool Refuse(std::u16string problem, int errorNumber = 0);
    bool Refuse(std::u16string_view problem, int errorNumber = 0) {
        return Refuse(std::u16string(problem), errorNumber);
    }
    bool Flush();
    // Writes all of bytes to the temporary file, the buffer's content aside.
    bool WriteThrough(std::string_view bytes);
    // Append through the file system's copy; false where it cannot copy between these files
    // (copyUnsupported then set) or the copy failed.
    bool CopyThrough(const FileDescriptor& source, off_t& offset, std::uint64_t& left,
                     std::uint64_t& appended);
    bool SyncFolder();
    bool ReplaceExisting();
    bool CreateNew();
    // A second name for the old file, or none where the file system has no hard links.
    bool LinkOldFile(std::string& name);
    // Ends a replace that succeeded: closes the old file, then removes oldName, its last name.
    bool Replaced(std::string& oldName);
    void Discard();

    const FileSystemCalls& calls;
    std::string folderName;        // the folder as the walk spelled it, for messages
    std::string name;              // of the target, in its folder
    FileDescriptor folder;         // looked up once, for every later step
    FileDescriptor readableFolder; // for listing and syncing; not open where the folder is 0300
    FileDescriptor original;
    FileDescriptor handedFrom; // the file whose turn passed on, until the next one is joined
    bool handedOver = false;   // this save waited at a file that another save replaced
    struct stat originalStatus {};
    int readOnlyError = 0;
    long long ticket = 0;              // this save's place among the waiters
    std::optional<off_t> progressMark; // where the holder's mark is
    unsigned beats = 0;
    std::optional<SaveNames> saveNames;

    std::string temporary;
    struct stat temporaryStatus {};
    bool temporaryKnown = false; // temporaryStatus describes the file under that name
    int fd = -1;
    FileDescriptor temporaryLock; // holds the temporary file's lock after fd is closed
    std::string buffer;
    bool copyUnsupported = false; // the file system copies nothing between these files
    AtomicFileError error;
};

} // namespace texts
