/*
 * Mounts a size-limited tmpfs on a new temporary folder and can fill it up, so that a save there
 * runs out of space. The constructor reports failure through its problem text instead of throwing
 * on a refused mount, and the destructor undoes only the steps that were reached.
 */
#include "tests/savefile/SmallTmpfs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

SmallTmpfs::SmallTmpfs(std::size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zobrel-tmpfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = std::string("no folder to mount on: ") + std::strerror(errno);
        return;
    }
    // Set only once the folder exists: an empty path tells the destructor that there is nothing to
    // remove.
    path = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("zobrel-test", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        problem = std::string("mounting a small tmpfs is not allowed here (") +
                  std::strerror(errno) + "); it needs root, as in CI";
        return;
    }
    mounted = true;
}

SmallTmpfs::~SmallTmpfs() {
    // A plain unmount fails while a file in it is still open; the lazy one detaches the mount at
    // once.
    if (mounted && ::umount(path.c_str()) != 0) {
        ::umount2(path.c_str(), MNT_DETACH);
    }
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

std::size_t SmallTmpfs::FreeBytes() const {
    struct statvfs status {};
    if (::statvfs(path.c_str(), &status) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(status.f_bavail) * status.f_frsize;
}

void SmallTmpfs::Fill(std::size_t leave) const {
    const std::size_t free = FreeBytes();
    // With 8192 bytes free and 4096 to leave, 4096 are written; the check keeps the unsigned
    // difference from wrapping when less is free.
    std::size_t want = free > leave ? free - leave : 0;
    const int fd = ::open((path / "fill").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const std::vector<char> zeros(4096, '\0');
    while (want > 0) {
        const ssize_t count = ::write(fd, zeros.data(), std::min(want, zeros.size()));
        if (count <= 0) {
            break;
        }
        want -= static_cast<std::size_t>(count);
    }
    ::close(fd);
}
