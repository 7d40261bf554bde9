/*
 * Joins a directory and the pack's file name, adding a slash where needed.
 */
#include "texts/LanguagePack.h"

std::u16string LanguagePackPath(std::u16string_view directory) {
    std::u16string path(directory);
    if (!path.empty() && path.back() != u'/') {
        path.push_back(u'/');
    }
    path += PackFileName;
    return path;
}
