#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A language pack read the plain way, to measure the pack reader and writer by: the whole file
// decoded to UTF-16 first, then split into lines, and each line told apart by its text alone.
namespace reference {

enum class Encoding { Utf8, Utf8WithSignature, Utf16Le };

struct PackText {
    Encoding encoding = Encoding::Utf8;
    std::u16string text; // everything after the signature
    // starts[i] is the byte of the file where the bytes of text[i] begin (both units of a pair
    // begin at their sequence's first byte); starts[text.size()] is where the text ends.
    std::vector<std::size_t> starts;
};

// FF FE: UTF-16 little-endian, a last odd byte left out of the text. EF BB BF: UTF-8 after that
// signature. Anything else: UTF-8, where a byte that starts no sequence, and the longest start
// of a sequence that is cut short, each read as one U+FFFD.
PackText DecodePack(std::string_view bytes);

// The text as the file's encoding stores it; in UTF-8 an unpaired surrogate becomes U+FFFD.
std::string EncodeText(std::u16string_view text, Encoding encoding);

enum class LineKind { Other, Section, Key };

// Positions are indexes of PackText::text.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0; // where its line end begins
    std::size_t end = 0;        // after its line end
    bool blank = true;          // nothing but spaces and tabs
    LineKind kind = LineKind::Other;
    std::u16string_view name;   // of a section or a key, without blanks around it
    std::size_t valueBegin = 0; // key lines: just after the first "="
};

// Lines end at CR LF, LF or a lone CR; a last line without a line end is a line too.
std::vector<Line> SplitLines(std::u16string_view text);

std::u16string_view TrimBlanks(std::u16string_view text);

// A key line's value: without blanks around it, then without one pair of enclosing quotes.
std::u16string_view ValueAsRead(std::u16string_view text, const Line& line);

// Where a key of a section lies: the first section line of that name, the line just past that
// section, and the first line of the key inside it. Names match without regard to case; an
// empty name asked for matches nothing.
struct KeyPlace {
    std::optional<std::size_t> section;
    std::size_t sectionEnd = 0;
    std::optional<std::size_t> key;
};
KeyPlace FindKey(const std::vector<Line>& lines, std::u16string_view section,
                 std::u16string_view key);

} // namespace reference
