#pragma once

#include "texts/LanguagePack.h"
#include "texts/SystemLocale.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The game's eleven user-interface texts, in key order: each id is the index of its key in
// PackKeys.
enum class TextId : std::size_t {
    Title,
    Start,
    Cancel,
    Pause,
    Continue,
    Grid,
    Sound,
    ShowNext,
    Score,
    Next,
    Error,
};

struct TextTable {
    std::array<std::u16string, PackKeyCount> entries;

    const std::u16string& operator[](TextId id) const {
        return entries[static_cast<std::size_t>(id)];
    }
    std::u16string& operator[](TextId id) { return entries[static_cast<std::size_t>(id)]; }
};

inline constexpr std::u16string_view TitleSuffix = u" 1.0";
inline constexpr std::u16string_view ScoreSuffix = u": %d";

// The built-in texts: Korean for LANG_KOREAN, English for every other primary language.
TextTable DefaultTextTable(LANGID primaryLanguageId);

// The defaults, each replaced by the pack's non-empty value for its key, then the title followed
// by " 1.0" and the score text followed by ": %d". A missing or broken pack leaves the defaults;
// the file is read once for all eleven keys and never written.
TextTable LoadTextTable(LANGID primaryLanguageId, std::u16string_view packPath);

// The same with the pack in the working directory. Without a working directory only the defaults
// are used.
TextTable LoadTextTable(LANGID primaryLanguageId);
