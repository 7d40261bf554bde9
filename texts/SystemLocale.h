#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The two system queries behind the text table: the user's language and the working directory.

using LANGID = std::uint16_t;

// A language id holds the primary language in its low 10 bits and the sublanguage above them.
inline constexpr LANGID LANG_NEUTRAL = 0x00;
inline constexpr LANGID LANG_ENGLISH = 0x09;
inline constexpr LANGID LANG_KOREAN = 0x12;
inline constexpr LANGID SUBLANG_NEUTRAL = 0x00;
inline constexpr LANGID SUBLANG_DEFAULT = 0x01;

constexpr LANGID PRIMARYLANGID(LANGID id) {
    return static_cast<LANGID>(id & 0x3FF);
}
constexpr LANGID MAKELANGID(LANGID primary, LANGID sublanguage) {
    return static_cast<LANGID>((sublanguage << 10) | primary);
}

// The language of a locale name such as "ko_KR.UTF-8", "en" or "de_DE@euro", with the default
// sublanguage; LANG_NEUTRAL for "C", "POSIX", an empty name and languages not in the table.
LANGID LanguageIdFromLocaleName(std::string_view localeName);

// The locale of the user's messages ("ko_KR.UTF-8"): the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, the order in which the C library resolves them; empty when none is.
std::string MessagesLocaleName();

// The language of MessagesLocaleName().
LANGID GetSystemDefaultLangID();

// The working directory, whole however long it is (a cut path would name another file); empty
// when there is none, for example when it has been removed. Bytes that are not UTF-8 are kept
// as escapes (encoding/PathCodec.h), so the path names the same folder when encoded again.
std::u16string GetCurrentDirectoryW();
