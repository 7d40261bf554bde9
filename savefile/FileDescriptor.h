#pragma once

#include <cstddef>
#include <string>

namespace texts {

// An open file descriptor, closed once by its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    [[nodiscard]] bool IsOpen() const { return fd >= 0; }
    [[nodiscard]] int Get() const { return fd; }
    int Release();

    // Reads up to size bytes, retrying on interruption; returns -1 on error, 0 at the end.
    long Read(char* buffer, std::size_t size) const;

private:
    int fd = -1;
};

enum class OpenResult { Opened, Missing, NotRegularFile, Failed };

struct OpenedFile {
    OpenResult result = OpenResult::Failed;
    FileDescriptor file;
    int error = 0; // errno of the failure
};

// Opens a regular file for reading. Never blocks on a FIFO or a device at that path.
OpenedFile OpenRegularFileForReading(const std::string& path);

} // namespace texts
