/*
 * Opens a path for reading and hands it back only if it is a regular file, with the descriptor
 * owned by one object at a time. The type is checked on the open descriptor, not the path, so the
 * file checked is the one later read even if the name is replaced in between. Early returns leave
 * the closing to the local owner's destructor.
 */
#include "savefile/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace texts {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd >= 0) {
        ::close(fd);
    }
}

int FileDescriptor::Release() {
    const int released = fd;
    // -1 makes the destructor and move assignment skip the close, so the caller now has to do it.
    fd = -1;
    return released;
}

long FileDescriptor::Read(char* buffer, std::size_t size) const {
    for (;;) {
        const ssize_t count = ::read(fd, buffer, size);
        if (count >= 0 || errno != EINTR) {
            return static_cast<long>(count);
        }
    }
}

OpenedFile OpenRegularFileForReading(const std::string& path) {
    OpenedFile opened;
    // O_NONBLOCK keeps a FIFO in place of the pack from stalling the caller; it has no effect
    // on the regular files that are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        opened.error = errno;
        opened.result = (opened.error == ENOENT || opened.error == ENOTDIR) ? OpenResult::Missing
                                                                            : OpenResult::Failed;
        return opened;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        // result keeps its default, Failed, on this path.
        opened.error = errno;
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        // No call has failed here, so errno holds nothing useful and a matching code is chosen
        // instead.
        opened.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        opened.result = OpenResult::NotRegularFile;
        return opened;
    }
    opened.result = OpenResult::Opened;
    opened.file = std::move(file);
    return opened;
}

} // namespace texts
