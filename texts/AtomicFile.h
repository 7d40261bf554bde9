#pragma once

#include "texts/FileSystemCalls.h"

#include <string>
#include <string_view>

namespace texts {

// What went wrong in a replacement: the errno and the step, for the user.
struct AtomicFileError {
    int error = 0;
    std::u16string_view step;
};

// Replaces a file all at once: the new content goes into a temporary file beside the target,
// which is synced and then swapped with it (or renamed over it), and the folder is synced
// after. When Commit fails the target keeps every byte it had (on a file system with neither
// exchange nor hard links, a failed sync of the folder comes too late for that, and the new
// file stays whole in its place); whatever fails, no temporary file is left. A
// symbolic link is followed to its target and stays a link. An existing file keeps its
// permissions and, where the system allows it, its owner and group.
class AtomicFile {
public:
    explicit AtomicFile(const FileSystemCalls& calls = RealFileSystemCalls()) : calls(calls) {}
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates the temporary file for the file at path.
    bool Begin(const std::string& path);
    // Buffered: a failure may show only at a later Write or at Commit.
    bool Write(std::string_view bytes);
    bool Commit();

    [[nodiscard]] const AtomicFileError& Error() const { return error; }

private:
    bool Fail(std::u16string_view step);
    bool Flush();
    bool SyncFolder();
    // A second name for the old file, or none where the file system has no hard links.
    bool LinkOldFile(std::string& name);
    void Discard();

    const FileSystemCalls& calls;
    std::string target;
    std::string temporary;
    int fd = -1;
    bool targetExists = false;
    mode_t targetMode = 0;
    uid_t targetOwner = 0;
    gid_t targetGroup = 0;
    std::string buffer;
    AtomicFileError error;
};

} // namespace texts
