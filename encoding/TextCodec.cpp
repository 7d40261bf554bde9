/*
 * Converts text between UTF-8 and UTF-16 and offers comparing, trimming and cutting on UTF-16
 * units. Utf8Decoder takes one byte at a time and carries an unfinished sequence from call to
 * call, so input may arrive in pieces; Finish must follow the last byte, as DecodeUtf8 shows.
 * Malformed input never fails: decoding and EncodeUtf8 put the replacement character in its place.
 * The trimming and cutting functions return views into the caller's text, which must outlive them.
 */
#include "encoding/TextCodec.h"

namespace texts {

// Returns how many units were written to out: none while a sequence is open, two for a surrogate
// pair or for a broken sequence followed by a complete character. Feeding E2 82 41 gives 0, 0 and
// then 2: U+FFFD and 'A'.
int Utf8Decoder::Feed(std::uint8_t byte, char16_t out[4]) {
    int written = 0;
    if (needed > 0) {
        // The narrowed bounds set by a lead byte apply to the next byte only, so they widen once
        // it is accepted. E2 82 AC builds up 0x2, 0x82 and 0x20AC.
        if (byte >= lowerBound && byte <= upperBound) {
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
            lowerBound = 0x80;
            upperBound = 0xBF;
            if (--needed > 0) {
                return 0;
            }
            if (codePoint >= 0x10000) {
                const std::uint32_t offset = codePoint - 0x10000;
                out[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
                out[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
                return 2;
            }
            out[0] = static_cast<char16_t>(codePoint);
            return 1;
        }
        // The open sequence is broken; the byte starts afresh.
        needed = 0;
        lowerBound = 0x80;
        upperBound = 0xBF;
        // Falls through on purpose: the byte that broke the sequence may itself be a character or
        // a new lead, so it must not be lost.
        out[written++] = ReplacementCharacter;
    }
    if (byte < 0x80) {
        out[written++] = static_cast<char16_t>(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        needed = 1;
        codePoint = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        needed = 2;
        codePoint = byte & 0x0Fu;
        // No overlong forms and no surrogates.
        if (byte == 0xE0) {
            lowerBound = 0xA0;
        } else if (byte == 0xED) {
            upperBound = 0x9F;
        }
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        needed = 3;
        codePoint = byte & 0x07u;
        // No overlong forms and nothing beyond U+10FFFF.
        if (byte == 0xF0) {
            lowerBound = 0x90;
        } else if (byte == 0xF4) {
            upperBound = 0x8F;
        }
    } else {
        // Continuation bytes without a lead, and leads that can start no valid sequence (C0, C1,
        // F5 and up), give one replacement each.
        out[written++] = ReplacementCharacter;
    }
    return written;
}

// Reports a sequence left open at the end of the input as one replacement character and resets the
// state, so the decoder can start on new text.
int Utf8Decoder::Finish(char16_t out[4]) {
    if (needed == 0) {
        return 0;
    }
    needed = 0;
    lowerBound = 0x80;
    upperBound = 0xBF;
    out[0] = ReplacementCharacter;
    return 1;
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    Utf8Decoder decoder;
    char16_t units[4];
    for (const char byte : bytes) {
        const int count = decoder.Feed(static_cast<std::uint8_t>(byte), units);
        text.append(units, static_cast<std::size_t>(count));
    }
    // Finish fills units while the arguments are evaluated, before append reads from the pointer.
    text.append(units, static_cast<std::size_t>(decoder.Finish(units)));
    return text;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t codePoint = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Puts the two halves of ten bits together: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the low half.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            codePoint = ReplacementCharacter;
        }
        if (codePoint < 0x80) {
            bytes.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return bytes;
}

// Writes each unit low byte first, with no byte order mark. Lone surrogates pass through
// unchanged, unlike in EncodeUtf8.
std::string EncodeUtf16Le(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Folds to upper case, one unit to one unit, for the ranges below; any other unit comes back as it
// is.
char16_t FoldCase(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') {
        return static_cast<char16_t>(unit - 0x20);
    }
    if (unit < 0xE0) {
        return unit;
    }
    // 0xF7 is the division sign, and subtracting 0x20 would make it the multiplication sign. 0xFF
    // is left out because its capital lies outside Latin-1.
    if (unit <= 0xFE && unit != 0xF7) {
        return static_cast<char16_t>(unit - 0x20); // Latin-1 à..þ
    }
    // 0x3C2, the final sigma, has no capital 0x20 below it and so stays distinct from the other
    // sigma.
    if ((unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2) || (unit >= 0x430 && unit <= 0x44F)) {
        return static_cast<char16_t>(unit - 0x20); // Greek α..ω, Cyrillic а..я
    }
    if (unit >= 0x450 && unit <= 0x45F) {
        return static_cast<char16_t>(unit - 0x50); // Cyrillic ѐ..џ
    }
    return unit;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Folding never changes the number of units, so texts of different length cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) {
        ++begin;
    }
    return TrimTrailingBlanks(text.substr(begin));
}

// Shortens to at most count UTF-16 units. If the cut would split a surrogate pair, the whole pair
// is dropped and the result is one unit shorter; text[count] is in range because longer texts
// alone get that far.
std::u16string_view CutText(std::u16string_view text, std::size_t count) {
    if (text.size() <= count) {
        return text;
    }
    if (count > 0 && IsHighSurrogate(text[count - 1]) && IsLowSurrogate(text[count])) {
        --count;
    }
    return text.substr(0, count);
}

} // namespace texts
