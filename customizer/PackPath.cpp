/*
 * Cuts a path into directory and file name without losing a character, and completes directories
 * with a separator.
 */
#include "customizer/PackPath.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

bool IsDriveLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

PackPath SplitPackPath(std::u16string_view path) {
    std::size_t cut = 0;
    const auto last = path.find_last_of(u"/\\");
    if (last != std::u16string_view::npos) {
        // "C:en.ini" becomes "C:" and "en.ini".
        cut = last + 1;
    } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
        cut = 2;
    }
    return PackPath{std::u16string(path.substr(0, cut)), std::u16string(path.substr(cut))};
}

std::u16string WithTrailingSeparator(std::u16string directory) {
    // The empty test must come first, as back() needs at least one character.
    if (directory.empty() || !IsSeparator(directory.back())) {
        directory += u'/';
    }
    return directory;
}
