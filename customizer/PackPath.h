#pragma once

#include <string>
#include <string_view>

// The path of the pack being edited, held as its directory and its file name. Both parts keep
// their whole text: directory + fileName always gives back the path that was set.
struct PackPath {
    std::u16string directory; // ends with its separator, or is a drive alone, or is empty
    std::u16string fileName;

    std::u16string Full() const { return directory + fileName; }
};

// Splits after the last "/" or "\"; without one, a leading drive ("C:") is the directory.
PackPath SplitPackPath(std::u16string_view path);

// The directory with a "/" appended unless it already ends with a separator.
std::u16string WithTrailingSeparator(std::u16string directory);
