#pragma once

#include <cerrno>
#include <string_view>
#include <sys/stat.h>

// What the two halves of AtomicFile, the lookup and the replace, share.
namespace texts::atomic_file {

// Every call but close is repeated when a signal interrupts it. A close is never repeated: the
// descriptor is gone whatever it reports, and another thread may already have its number.
template <typename Call> auto Retried(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file system that keeps no locks (some network and user-space ones) is saved to as before.
inline bool NoLocksHere(int error) {
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

inline constexpr std::u16string_view ChangedDuringSave =
    u"the file changed during the save: another program put a different file in its place, and "
    u"that file is left as it is.";

} // namespace texts::atomic_file
