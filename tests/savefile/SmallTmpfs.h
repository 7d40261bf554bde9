#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// A tmpfs of a few kilobytes mounted on a fresh folder, for saves onto a really full file
// system. Mounting needs root (CAP_SYS_ADMIN); where it is refused, Mounted() is false and
// Problem() says why. Unmounted and removed with everything in it.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes);
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs();

    [[nodiscard]] bool Mounted() const { return mounted; }
    [[nodiscard]] const std::string& Problem() const { return problem; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

    // Fills all free space but `leave` bytes with a file named "fill"; the bytes left free
    // are rounded down to whole pages by the file system.
    void Fill(std::size_t leave = 0) const;
    [[nodiscard]] std::size_t FreeBytes() const;

private:
    std::filesystem::path path;
    bool mounted = false;
    std::string problem;
};
