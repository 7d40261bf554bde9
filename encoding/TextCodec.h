#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between the UTF-16 text of the programs and the bytes of files and paths.
namespace texts {

inline constexpr char16_t ReplacementCharacter = u'\uFFFD';

// Invalid bytes become U+FFFD, one for each maximal invalid sequence.
std::u16string DecodeUtf8(std::string_view bytes);

// Unpaired surrogates become U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

std::string EncodeUtf16Le(std::u16string_view text);

// Decodes UTF-8 one byte at a time, so a file can be read in chunks of any size.
class Utf8Decoder {
public:
    // Returns how many code units were written to out: at most two, a surrogate pair or a
    // replacement for a broken sequence followed by what the byte itself gives.
    int Feed(std::uint8_t byte, char16_t out[4]);
    [[nodiscard]] bool Idle() const { return needed == 0; }
    // Call at the end of the input: a sequence still open becomes U+FFFD.
    int Finish(char16_t out[4]);

private:
    std::uint32_t codePoint = 0;
    int needed = 0;
    std::uint8_t lowerBound = 0x80;
    std::uint8_t upperBound = 0xBF;
};

// Case folding for section and key names: ASCII, Latin-1, Greek and Cyrillic letters.
char16_t FoldCase(char16_t unit);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

inline bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}
std::u16string_view TrimBlanks(std::u16string_view text);
std::u16string_view TrimTrailingBlanks(std::u16string_view text);

inline bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The first `count` units of text, one fewer when the cut would split a surrogate pair.
std::u16string_view CutText(std::u16string_view text, std::size_t count);

} // namespace texts
