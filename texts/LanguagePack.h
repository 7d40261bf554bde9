#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The language pack: the INI file that both programs share. One section holds up to eleven keys,
// listed here in key order with the title key as the editor writes it. The game asks for the
// title as "Zobrel"; names match without regard to case, so both name the same key.

inline constexpr std::u16string_view PackFileName = u"VelkZobrel.ini";
inline constexpr std::u16string_view PackSection = u"VelkZobrel";
inline constexpr std::u16string_view GameTitleKey = u"Zobrel";

inline constexpr std::size_t PackKeyCount = 11;
inline constexpr std::array<std::u16string_view, PackKeyCount> PackKeys{
    u"ZOBREL", u"START",    u"CANCEL", u"PAUSE", u"CONTINUE", u"GRID",
    u"SOUND",  u"SHOWNEXT", u"SCORE",  u"NEXT",  u"ERROR",
};

// Values, paths and field texts pass through buffers of this many characters, so at most one
// fewer is used of a value.
inline constexpr std::size_t ProfileBufferCapacity = 260;

// The pack in `directory`: the directory, a "/" unless it already ends with one, and the file
// name. An empty directory gives the file name alone.
std::u16string LanguagePackPath(std::u16string_view directory);
