#include "tests/texts/ReferenceIniScanner.h"

#include "encoding/TextCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace reference {

using texts::CutText;
using texts::EqualsIgnoringCase;
using texts::IsBlank;
using texts::Utf8Decoder;

bool IniLine::NameIs(std::u16string_view wanted) const {
    // A cut name has been cleared, so without the first test it would match an empty wanted name.
    return !nameCut && EqualsIgnoringCase(name, wanted);
}

std::u16string IniLine::ValueText(std::size_t count) const {
    std::u16string_view text(value);
    // value may hold trailing blanks, which valueLength does not count, or may be shorter than
    // valueLength because the limit cut it. The smaller of the two is the usable text.
    text = text.substr(0, std::min(valueLength, text.size()));
    // The closing quote may lie beyond the stored part, so it is taken from lastValueUnit. With a
    // value limit of 4, "abcdef" in double quotes is stored as the quote and abc, with valueLength
    // 8. It still counts as quoted, and the text is abc.
    const bool quoted =
        valueLength >= 2 && (value[0] == u'"' || value[0] == u'\'') && lastValueUnit == value[0];
    if (quoted) {
        // valueLength - 2 characters lie between the quotes; only the kept ones can be shown.
        text = text.substr(1, std::min(valueLength - 2, text.size() - 1));
    }
    return std::u16string(CutText(text, count));
}

std::size_t IniLine::ValueTextLength() const {
    const bool quoted =
        valueLength >= 2 && (value[0] == u'"' || value[0] == u'\'') && lastValueUnit == value[0];
    // The full length in the file, whatever was stored: 6 for the example in ValueText. A caller
    // can compare the two to see that text was cut.
    return quoted ? valueLength - 2 : valueLength;
}

namespace {

constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';
constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

// The first CR or LF in data[from, to), or to. Eight bytes at a time: skipped lines make up
// most of a large pack.
std::size_t FindLineEnd(const char* data, std::size_t from, std::size_t to) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    // Not zero exactly when some byte of the word is zero. XOR with a word full of CR or LF turns
    // a matching byte into zero, so one test covers eight bytes, and byte order does not matter.
    const auto hasZeroByte = [](std::uint64_t word) { return (word - Ones) & ~word & Highs; };
    while (from + 8 <= to) {
        std::uint64_t word = 0;
        // Copied because data + from need not be aligned for a 64-bit read.
        std::memcpy(&word, data + from, sizeof word);
        if ((hasZeroByte(word ^ (Ones * '\r')) | hasZeroByte(word ^ (Ones * '\n'))) != 0) {
            break;
        }
        from += 8;
    }
    // Finds the exact place within the word that stopped the loop above, or checks the last bytes
    // when fewer than eight are left.
    while (from < to && data[from] != '\r' && data[from] != '\n') {
        ++from;
    }
    return from;
}

bool IsUtf16LineEnd(std::uint8_t low, std::uint8_t high) {
    // Both bytes must be looked at: U+010A has the low byte of LF but is an ordinary character.
    return high == 0 && (low == '\r' || low == '\n');
}

// Classifies one line from its characters as they arrive, keeping only what the limits allow.
class LineParser {
public:
    explicit LineParser(ScanLimits limits) : limits(limits) {}

    // end: the offset just after the unit.
    void Feed(char16_t unit, std::uint64_t end) {
        switch (state) {
        case State::Leading:
            if (IsBlank(unit)) {
                return;
            }
            line.blank = false;
            // Tested before sectionLinesOnly, so that section lines are still recognised while all
            // others are ignored.
            if (unit == u'[') {
                state = State::SectionName;
            } else if (unit == u';' || sectionLinesOnly) {
                state = State::Ignored;
            } else if (unit == u'=') {
                // A line starting with = is a key line with an empty name. valueBegin is the
                // offset right after the =, so blanks before the value lie behind it.
                line.valueBegin = end;
                state = State::ValueLeading;
            } else {
                state = State::KeyName;
                AppendName(unit);
            }
            return;
        case State::SectionName:
            // The first ] closes the name and the rest of the line is ignored. If none comes,
            // Finish reports the line as Other.
            if (unit == u']') {
                state = State::SectionClosed;
            } else {
                AppendName(unit);
            }
            return;
        case State::KeyName:
            if (unit == u'=') {
                line.valueBegin = end;
                state = State::ValueLeading;
            } else {
                AppendName(unit);
            }
            return;
        case State::ValueLeading:
            if (IsBlank(unit)) {
                return;
            }
            state = State::Value;
            AppendValue(unit);
            return;
        case State::Value:
            AppendValue(unit);
            return;
        case State::SectionClosed:
        case State::Ignored:
            return;
        }
    }

    // Nothing more in the line can change what it is: the rest can be skipped unread.
    [[nodiscard]] bool Settled() const {
        // A key whose name was cut can no longer match in NameIs, so its value does not matter. A
        // cut section name is not settled, because only a ] decides whether the line starts a
        // section.
        return state == State::Ignored || state == State::SectionClosed ||
               (state == State::KeyName && line.nameCut);
    }

    IniLine& Finish() {
        if (state == State::SectionClosed) {
            // ValueLeading counts as a key too, which makes "K=" a key with an empty value. Blanks
            // still pending after a name are simply never added, so "K  =1" has the name "K".
            line.kind = LineKind::Section;
        } else if (state == State::ValueLeading || state == State::Value) {
            line.kind = LineKind::Key;
        } else {
            line.kind = LineKind::Other;
        }
        return line;
    }

    void Reset(bool onlySectionLines) {
        // Set anew for each line from the visitor's latest answer, so the visitor must repeat
        // SectionLinesOnly for as long as it wants it.
        sectionLinesOnly = onlySectionLines;
        line.kind = LineKind::Other;
        line.blank = true;
        line.name.clear();
        line.nameCut = false;
        line.value.clear();
        line.valueLength = 0;
        line.lastValueUnit = 0;
        line.valueBegin = 0;
        pendingBlanks.clear();
        pendingBlanksCut = false;
        valueCount = 0;
        state = State::Leading;
    }

private:
    enum class State { Leading, SectionName, SectionClosed, KeyName, ValueLeading, Value, Ignored };

    // Blanks inside a name are kept, blanks at its ends are not: they wait until a non-blank
    // character shows that they are inside.
    void AppendName(char16_t unit) {
        if (line.nameCut) {
            return;
        }
        if (IsBlank(unit)) {
            if (line.name.empty()) {
                return;
            }
            // Waiting blanks are bounded by the limit as well. Running out of room is only noted
            // here, because blanks at the end of a name do no harm: with limit 4, "ab" and three
            // blanks is still the name "ab".
            if (line.name.size() + pendingBlanks.size() < limits.nameLimit) {
                pendingBlanks.push_back(unit);
            } else {
                pendingBlanksCut = true;
            }
            return;
        }
        // Now the waiting blanks turn out to be inside the name and count towards it. "ab  c"
        // needs 5 characters, so it fits limit 5 and is cut at limit 4.
        if (pendingBlanksCut || line.name.size() + pendingBlanks.size() + 1 > limits.nameLimit) {
            line.nameCut = true;
            line.name.clear();
            return;
        }
        line.name += pendingBlanks;
        line.name.push_back(unit);
        pendingBlanks.clear();
    }

    void AppendValue(char16_t unit) {
        // Counts beyond the limit too, starting at the first non-blank. valueLength follows only
        // on non-blanks, so for "a b  " the count reaches 5 while valueLength stays 3.
        ++valueCount;
        if (line.value.size() < limits.valueLimit) {
            line.value.push_back(unit);
        }
        if (!IsBlank(unit)) {
            line.valueLength = valueCount;
            line.lastValueUnit = unit;
        }
    }

    ScanLimits limits;
    IniLine line;
    State state = State::Leading;
    std::u16string pendingBlanks;
    bool pendingBlanksCut = false;
    std::size_t valueCount = 0;
    bool sectionLinesOnly = false;
};

// Splits the decoded text into lines and hands each to the visitor.
class LineSplitter {
public:
    LineSplitter(ScanLimits limits, const std::function<ScanNext(const IniLine&)>& visit,
                 std::uint64_t start)
        : parser(limits), visit(visit), lineBegin(start) {}

    // Returns false once the visitor has asked to stop.
    bool Unit(char16_t unit, std::uint64_t offset, std::uint64_t size) {
        lastUnit = unit;
        // A CR is held back until the next unit shows whether an LF belongs to it. If not, the CR
        // alone ended the line, and that line must be emitted before the new unit is handled as
        // the start of the next one.
        if (pendingCarriageReturn) {
            pendingCarriageReturn = false;
            if (unit == LineFeed) {
                lineEnd = offset + size;
                return Emit();
            }
            if (!Emit()) {
                return false;
            }
        }
        if (unit == CarriageReturn) {
            contentEnd = offset;
            lineEnd = offset + size;
            pendingCarriageReturn = true;
            return true;
        }
        if (unit == LineFeed) {
            contentEnd = offset;
            lineEnd = offset + size;
            return Emit();
        }
        lineOpen = true;
        parser.Feed(unit, offset + size);
        return true;
    }

    bool Finish(std::uint64_t end) {
        // Text that ends in a line end yields no extra empty line; only a waiting CR or an
        // unfinished last line is still emitted.
        if (pendingCarriageReturn) {
            pendingCarriageReturn = false;
            return Emit();
        }
        if (lineOpen) {
            contentEnd = end;
            lineEnd = end;
            return Emit();
        }
        return true;
    }

    [[nodiscard]] bool CanSkipContent() const {
        // After a CR the parser still holds the finished line and may look settled. Skipping then
        // would swallow the beginning of the next line.
        return lineOpen && !pendingCarriageReturn && parser.Settled();
    }
    void SkippedContent() { lastUnit = 0; }

    [[nodiscard]] bool EndsWithLineEnd() const {
        return lastUnit == CarriageReturn || lastUnit == LineFeed;
    }

private:
    bool Emit() {
        IniLine& line = parser.Finish();
        line.begin = lineBegin;
        line.contentEnd = contentEnd;
        line.end = lineEnd;
        // The visitor runs before Reset, which clears the line it was given. Lines join without
        // gaps, as the next one begins where this one ended.
        const ScanNext next = visit(line);
        parser.Reset(next == ScanNext::SectionLinesOnly);
        lineBegin = lineEnd;
        lineOpen = false;
        return next != ScanNext::Stop;
    }

    LineParser parser;
    // Kept by reference, so the visitor must outlive the splitter.
    const std::function<ScanNext(const IniLine&)>& visit;
    std::uint64_t lineBegin;
    std::uint64_t contentEnd = 0;
    std::uint64_t lineEnd = 0;
    bool pendingCarriageReturn = false;
    bool lineOpen = false;
    char16_t lastUnit = 0;
};

} // namespace

// completed is set only when the scan reaches the end of the text. A stop by the visitor returns
// early without it, and a failed seek or read also leaves errno in readError.
ScanSummary ScanIniFile(const FileDescriptor& file, ScanLimits limits,
                        const std::function<ScanNext(const IniLine&)>& visit) {
    ScanSummary summary;
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) {
        summary.readError = errno;
        return summary;
    }
    std::array<char, ChunkSize> chunk; // filled by reads before use
    std::size_t filled = 0;
    bool atEnd = false;
    // The signature needs the first three bytes, however the reads come in.
    while (filled < 3 && !atEnd) {
        const long count = file.Read(chunk.data() + filled, chunk.size() - filled);
        if (count < 0) {
            summary.readError = errno;
            return summary;
        }
        atEnd = count == 0;
        filled += static_cast<std::size_t>(count);
    }
    const auto byteAt = [&chunk](std::size_t i) { return static_cast<std::uint8_t>(chunk[i]); };
    // The scan starts behind the signature, so the first line begins at offset 2 or 3 and never
    // contains it.
    if (filled >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        summary.encoding = PackEncoding::Utf16Le;
        summary.signatureSize = 2;
    } else if (filled >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
        summary.encoding = PackEncoding::Utf8WithSignature;
        summary.signatureSize = 3;
    }

    LineSplitter splitter(limits, visit, summary.signatureSize);
    Utf8Decoder decoder;
    char16_t units[4];
    std::uint64_t offset = 0; // of chunk[0]
    std::size_t position = summary.signatureSize;
    int oddByte = -1; // a UTF-16 byte waiting for its partner
    const bool utf16 = summary.encoding == PackEncoding::Utf16Le;
    for (;;) {
        for (; position < filled; ++position) {
            // Skipping starts only between characters, so no half-decoded one is lost. Searching
            // by byte is sound because CR and LF never occur inside a longer UTF-8 sequence. The
            // line end itself is decoded normally below, and a skip that reaches the end of the
            // chunk resumes in the next one.
            if (!utf16 && decoder.Idle() && splitter.CanSkipContent()) {
                // The rest of a line that cannot matter, up to its line end, is not decoded.
                const std::size_t skipFrom = position;
                position = FindLineEnd(chunk.data(), position, filled);
                if (position > skipFrom) {
                    splitter.SkippedContent();
                }
                if (position == filled) {
                    break;
                }
            }
            if (utf16 && oddByte < 0 && splitter.CanSkipContent()) {
                // The same for UTF-16, a whole unit at a time while both its bytes are here.
                const std::size_t skipFrom = position;
                // Stops at a line end or when fewer than two bytes remain. A single leftover byte
                // falls through and waits in oddByte for the next chunk.
                while (position + 1 < filled &&
                       !IsUtf16LineEnd(byteAt(position), byteAt(position + 1))) {
                    position += 2;
                }
                if (position > skipFrom) {
                    splitter.SkippedContent();
                }
                if (position == filled) {
                    break;
                }
            }
            const std::uint8_t byte = byteAt(position);
            const std::uint64_t at = offset + position;
            if (utf16) {
                if (oddByte < 0) {
                    oddByte = byte;
                    continue;
                }
                const auto unit = static_cast<char16_t>(oddByte | (byte << 8));
                oddByte = -1;
                // The unit began one byte earlier, hence at - 1. This holds across chunks too,
                // since offsets count from the start of the file.
                if (!splitter.Unit(unit, at - 1, 2)) {
                    return summary;
                }
                continue;
            }
            const int count = decoder.Feed(byte, units);
            for (int i = 0; i < count; ++i) {
                // Units from one byte share its offset. For a longer character that is its last
                // byte, so offset + 1 is still the true end.
                if (!splitter.Unit(units[i], at, 1)) {
                    return summary;
                }
            }
        }
        // Has to be added before the next read changes filled.
        offset += filled;
        if (atEnd) {
            break;
        }
        const long count = file.Read(chunk.data(), chunk.size());
        if (count < 0) {
            summary.readError = errno;
            return summary;
        }
        atEnd = count == 0;
        filled = static_cast<std::size_t>(count);
        position = 0;
    }
    // A UTF-16 byte without a partner is not part of the text: a file of 11 bytes with a 2-byte
    // signature and four units has textEnd 10.
    summary.textEnd = offset - (oddByte >= 0 ? 1 : 0);
    // Flushes a UTF-8 character the file broke off. Its bytes are already counted, so its units
    // get size 0.
    const int count = decoder.Finish(units);
    for (int i = 0; i < count; ++i) {
        if (!splitter.Unit(units[i], summary.textEnd, 0)) {
            return summary;
        }
    }
    summary.endsWithLineEnd = splitter.EndsWithLineEnd();
    // The answer is ignored because nothing follows the last line: a visitor that stops there has
    // still seen the whole text.
    splitter.Finish(summary.textEnd);
    summary.completed = true;
    return summary;
}

} // namespace reference
