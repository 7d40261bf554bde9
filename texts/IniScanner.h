#pragma once

#include "savefile/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Reads a language pack line by line without ever holding more than one line's start in memory,
// so that a huge file or a huge line costs time but no memory. Lines end at CR LF, LF or a lone
// CR. A file that begins with FF FE is UTF-16 little-endian (a last odd byte is ignored); any
// other file is UTF-8, with or without the signature EF BB BF, invalid bytes reading as U+FFFD.
namespace texts {

enum class PackEncoding { Utf8, Utf8WithSignature, Utf16Le };

enum class LineKind {
    Other,   // blank, a ";" comment, a line without "=", an unclosed "["
    Section, // "[name]", anything after the "]" ignored
    Key,     // name "=" value
};

struct IniLine {
    LineKind kind = LineKind::Other;
    bool blank = true; // nothing but blanks
    // The section or key name without surrounding blanks; a name longer than the scan's name
    // limit is not kept and marked cut, so it matches no name asked for.
    std::u16string name;
    bool nameCut = false;
    // Key lines: the value from its first non-blank character, kept up to the value limit;
    // valueLength counts its characters up to the last non-blank one, lastValueUnit is that one.
    std::u16string value;
    std::size_t valueLength = 0;
    char16_t lastValueUnit = 0;
    // Byte offsets in the file: the byte after a key line's first "=", the start of the line's
    // line end, and its end.
    std::uint64_t valueBegin = 0;
    std::uint64_t contentEnd = 0;
    std::uint64_t end = 0;

    [[nodiscard]] bool HasLineEnd() const { return end > contentEnd; }
    [[nodiscard]] bool NameIs(std::u16string_view wanted) const;
    // The value with blanks and one pair of enclosing quotes removed, cut to `count` characters
    // (never splitting a surrogate pair). Needs a value limit of at least count + 2.
    [[nodiscard]] std::u16string ValueText(std::size_t count) const;
    // The length of that value uncut.
    [[nodiscard]] std::size_t ValueTextLength() const;
};

struct ScanLimits {
    std::size_t nameLimit = 0;
    std::size_t valueLimit = 0;
};

struct ScanSummary {
    PackEncoding encoding = PackEncoding::Utf8;
    std::uint64_t signatureSize = 0;
    // The end of the text: the file's size, less a last odd byte of a UTF-16 file.
    std::uint64_t textEnd = 0;
    bool endsWithLineEnd = false; // valid only when the scan reached the end
    bool completed = false;       // every line was visited
    int readError = 0;            // errno of a failed read, 0 when none
};

// What the visitor wants next. Where only section lines matter, the next line visited is the
// next one whose first non-blank character is "[" (a section line, or an unclosed "[" visited
// as LineKind::Other) and that can name the wanted section; the lines between, and section
// lines whose name plainly differs from the wanted one, are passed over without being decoded.
enum class ScanNext { Stop, AllLines, SectionLinesOnly };

// What the visitor looks for. A name "plainly differs" where the raw bytes show it, before any
// decoding: a character of the wanted name that is ASCII met by another character (a byte from
// 80 up in UTF-8 starts a character beyond ASCII, which folds to no ASCII letter), or more than
// the name before its "]" or "=". Anything else is decoded and compared as usual.
struct ScanWanted {
    std::u16string_view section; // empty: every section line is visited
    // Where not empty, a line that plainly names none of these keys is visited, wherever it
    // lies, as a non-blank LineKind::Other line without a name, its rest unread. Consecutive
    // lines of that sort after the first line may be visited as one, which ends where the last
    // of them ends.
    std::span<const std::u16string_view> keys;
};

// Calls visit for each line in order until it returns Stop. The file is read from its start;
// the first line is visited as if the visitor had asked for all lines.
ScanSummary ScanIniFile(const FileDescriptor& file, ScanLimits limits, ScanWanted wanted,
                        const std::function<ScanNext(const IniLine&)>& visit);

} // namespace texts
