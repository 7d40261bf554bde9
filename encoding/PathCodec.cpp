/*
 * Converts Linux path bytes to UTF-16 and back without loss, and makes a printable form for
 * messages. DecodePath asks ValidSequenceAt at each position and turns a byte that starts no valid
 * sequence into a lone low surrogate; EncodePath finds those surrogates and restores the bytes,
 * leaving the text between them to EncodeUtf8. Both directions and ReadablePath depend on telling
 * a lone surrogate from half of a pair.
 */
#include "encoding/PathCodec.h"

#include "encoding/TextCodec.h"

#include <cstdint>

namespace texts {
namespace {

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself and is never
// escaped. The test sees one unit only, so callers must rule out the low half of a pair
// themselves.
bool IsEscapedByte(char16_t unit) {
    return unit >= FirstEscapedByte && unit <= LastEscapedByte;
}

// The length of the valid UTF-8 sequence at bytes[at], 0 when none starts there; its code point
// in codePoint.
std::size_t ValidSequenceAt(std::string_view bytes, std::size_t at, char32_t& codePoint) {
    // char may be signed; without the cast, bytes from 0x80 up could compare as negative numbers.
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    // These bounds hold for the second byte only, where overlong forms, surrogates and too large
    // values show themselves; the loop widens them again after it.
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        // No overlong forms and no surrogates.
        lower = lead == 0xE0 ? 0xA0 : lower;
        upper = lead == 0xED ? 0x9F : upper;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        // No overlong forms and nothing beyond U+10FFFF.
        lower = lead == 0xF0 ? 0x90 : lower;
        upper = lead == 0xF4 ? 0x8F : upper;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, so its bytes are escaped one by
    // one.
    if (bytes.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[at + i]);
        if (next < lower || next > upper) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
        lower = 0x80;
        upper = 0xBF;
    }
    return length;
}

} // namespace

std::u16string DecodePath(std::string_view bytes) {
    std::u16string path;
    path.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t codePoint = 0;
        const std::size_t length = ValidSequenceAt(bytes, at, codePoint);
        if (length == 0) {
            // Only this one byte is consumed, and decoding tries again at the next. For example
            // 0xFF becomes U+DCFF, and a valid character right after it still decodes normally.
            path.push_back(static_cast<char16_t>(0xDC00 + static_cast<std::uint8_t>(bytes[at])));
            ++at;
            continue;
        }
        if (codePoint >= 0x10000) {
            const char32_t offset = codePoint - 0x10000;
            path.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            path.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            path.push_back(static_cast<char16_t>(codePoint));
        }
        at += length;
    }
    return path;
}

std::string EncodePath(std::u16string_view path) {
    std::string bytes;
    bytes.reserve(path.size());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An escape is a lone low surrogate: one that follows a high surrogate pairs with it.
        const bool paired = i > 0 && IsHighSurrogate(path[i - 1]);
        if (IsEscapedByte(path[i]) && !paired) {
            // The run since the last escape is encoded in one piece, which keeps surrogate pairs
            // whole. The escape itself then becomes its raw byte: U+DCFF gives 0xFF.
            bytes += EncodeUtf8(path.substr(begin, i - begin));
            bytes.push_back(static_cast<char>(path[i] - 0xDC00));
            begin = i + 1;
        }
    }
    bytes += EncodeUtf8(path.substr(begin));
    return bytes;
}

std::u16string ReadablePath(std::u16string_view path) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    std::u16string readable;
    readable.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i];
        // Pairs must be tested first, since a low half can lie in the escape range: D83D DC80 is
        // one character, while DC80 alone is shown as \x80.
        if (IsHighSurrogate(unit) && i + 1 < path.size() && IsLowSurrogate(path[i + 1])) {
            readable += path.substr(i, 2);
            ++i;
        } else if (IsEscapedByte(unit)) {
            const unsigned byte = unit - 0xDC00u;
            readable += u"\\x";
            readable.push_back(Digits[byte >> 4]);
            readable.push_back(Digits[byte & 0xF]);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            readable.push_back(ReplacementCharacter);
        } else {
            readable.push_back(unit);
        }
    }
    return readable;
}

} // namespace texts
