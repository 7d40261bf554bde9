#include "texts/IniScanner.h"

#include "encoding/TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace texts {

bool IniLine::NameIs(std::u16string_view wanted) const {
    return !nameCut && EqualsIgnoringCase(name, wanted);
}

std::u16string IniLine::ValueText(std::size_t count) const {
    std::u16string_view text(value);
    text = text.substr(0, std::min(valueLength, text.size()));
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
    return quoted ? valueLength - 2 : valueLength;
}

namespace {

std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        unit = FoldCase(unit);
    }
    return folded;
}

constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

constexpr std::uint64_t ByteOnes = 0x0101010101010101ULL;
constexpr std::uint64_t ByteHighs = 0x8080808080808080ULL;

// The first CR or LF in data[from, to), or to. Eight bytes at a time: past a line's name, the
// rest of it does not matter.
std::size_t FindLineEnd(const char* data, std::size_t from, std::size_t to) {
    const auto hasZeroByte = [](std::uint64_t word) {
        return (word - ByteOnes) & ~word & ByteHighs;
    };
    while (from + 8 <= to) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + from, sizeof word);
        const std::uint64_t hits =
            hasZeroByte(word ^ (ByteOnes * '\r')) | hasZeroByte(word ^ (ByteOnes * '\n'));
        if (hits != 0) {
            // The lowest flag marks the first hit exactly: a false one only follows a real one.
            if constexpr (std::endian::native == std::endian::little) {
                return from + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
            }
            break;
        }
        from += 8;
    }
    while (from < to && data[from] != '\r' && data[from] != '\n') {
        ++from;
    }
    return from;
}

char16_t Utf16UnitAt(const char* data, std::size_t at) {
    return static_cast<char16_t>(static_cast<std::uint8_t>(data[at]) |
                                 (static_cast<std::uint8_t>(data[at + 1]) << 8));
}

bool IsLineEnd(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

// The first of the `wanted` UTF-16 units in data[from, to), or to; from and to are unit
// boundaries. Where the machine stores units as the file does, 64 bytes are compared at a time
// in vector registers, and a hit is placed from the comparison's own mask, 16 bytes at a time.
template <std::size_t Count>
std::size_t FindUtf16Unit(const char* data, std::size_t from, std::size_t to,
                          const std::array<char16_t, Count>& wanted) {
    if constexpr (std::endian::native == std::endian::little) {
        using Units = std::uint16_t __attribute__((vector_size(16)));
        using Mask = std::int16_t __attribute__((vector_size(16)));
        constexpr std::size_t Block = sizeof(Units);
        const auto hits = [&](std::size_t at) {
            Units units;
            std::memcpy(&units, data + at, sizeof units);
            Mask found{};
            for (const char16_t unit : wanted) {
                found |= units == static_cast<std::uint16_t>(unit);
            }
            return found;
        };
        // The byte offset of the first hit in the block, or Block.
        const auto firstHit = [](const Mask& found) -> std::size_t {
            std::uint64_t halves[2];
            std::memcpy(halves, &found, sizeof halves);
            if (halves[0] != 0) {
                return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
            }
            if (halves[1] != 0) {
                return Block / 2 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
            }
            return Block;
        };
        while (from + 4 * Block <= to &&
               firstHit((hits(from) | hits(from + Block)) |
                        (hits(from + 2 * Block) | hits(from + 3 * Block))) == Block) {
            from += 4 * Block;
        }
        while (from + Block <= to) {
            if (const std::size_t hit = firstHit(hits(from)); hit < Block) {
                return from + hit;
            }
            from += Block;
        }
    }
    const auto isWanted = [&](char16_t unit) {
        return std::find(wanted.begin(), wanted.end(), unit) != wanted.end();
    };
    while (from < to && !isWanted(Utf16UnitAt(data, from))) {
        from += 2;
    }
    return from;
}

constexpr std::array<char16_t, 1> SectionStart{u'['};
constexpr std::array<char16_t, 2> LineEndUnits{u'\r', u'\n'};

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
            if (unit == u'[') {
                state = State::SectionName;
            } else if (unit == u';' || sectionLinesOnly) {
                state = State::Ignored;
            } else if (unit == u'=') {
                line.valueBegin = end;
                state = State::ValueLeading;
            } else {
                state = State::KeyName;
                AppendName(unit);
            }
            return;
        case State::SectionName:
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

    // The line is one that matters to no one: not blank, and its rest unread.
    void PassOver() {
        line.blank = false;
        state = State::Ignored;
    }

    // Nothing more in the line can change what it is: the rest can be skipped unread.
    [[nodiscard]] bool Settled() const {
        return state == State::Ignored || state == State::SectionClosed ||
               (state == State::KeyName && line.nameCut);
    }

    IniLine& Finish() {
        if (state == State::SectionClosed) {
            line.kind = LineKind::Section;
        } else if (state == State::ValueLeading || state == State::Value) {
            line.kind = LineKind::Key;
        } else {
            line.kind = LineKind::Other;
        }
        return line;
    }

    void Reset(bool onlySectionLines) {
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
            if (line.name.size() + pendingBlanks.size() < limits.nameLimit) {
                pendingBlanks.push_back(unit);
            } else {
                pendingBlanksCut = true;
            }
            return;
        }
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

// A name looked for, folded. In UTF-16 every unit is a character unit, and in UTF-8 so is every
// byte of an ASCII name, so a name that matches is followed, after exactly its length in units,
// by a blank or the character that closes it.
struct WantedName {
    explicit WantedName(std::u16string_view name)
        : folded(Folded(name)), ascii(std::all_of(folded.begin(), folded.end(),
                                                  [](char16_t unit) { return unit < 0x80; })) {}

    std::u16string folded;
    bool ascii;
};

// FoldCase, without a call for ASCII, which most names are.
char16_t FoldedUnit(char16_t unit) {
    if (unit < 0x80) {
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    }
    return FoldCase(unit);
}

// Reads the pack chunk by chunk and finds its lines in the raw bytes. Only the lines the visitor
// wants are decoded: in UTF-8 every byte below 80 stands for itself and never belongs to a longer
// sequence, and in UTF-16 every unit is two bytes at an even offset, so line ends, blanks and a
// "[" opening a line are found without decoding anything around them.
class PackReader {
public:
    PackReader(const FileDescriptor& file, ScanLimits limits, ScanWanted wanted)
        : file(file), parser(limits), wantedSection(wanted.section) {
        passedOver.blank = false;
        for (const std::u16string_view key : wanted.keys) {
            wantedKeys.emplace_back(key);
            const char16_t first = wantedKeys.back().folded.front();
            if (first < keyStarts.size()) {
                keyStarts[first] = true;
            } else {
                keyStartsBeyondAscii = true;
            }
        }
        for (std::size_t i = 0; i < passesByFirstUnit.size(); ++i) {
            const auto unit = static_cast<char16_t>(i);
            passesByFirstUnit[i] = !wantedKeys.empty() && !IsBlank(unit) && !IsLineEnd(unit) &&
                                   unit != u'[' && !keyStarts[FoldedUnit(unit)];
        }
    }

    ScanSummary Scan(const std::function<ScanNext(const IniLine&)>& visit);

private:
    [[nodiscard]] std::size_t UnitSize() const { return utf16 ? 2 : 1; }
    // Units that stand for themselves: line ends, blanks and "[" (in UTF-8, any byte below 80).
    [[nodiscard]] char16_t PlainUnitAt(std::size_t at) const {
        return utf16 ? Utf16UnitAt(chunk.data(), at)
                     : static_cast<char16_t>(static_cast<std::uint8_t>(chunk[at]));
    }

    bool Refill();
    // Makes sure that a whole unit is in the chunk at position; false at the end or on a failed
    // read. Asked several times for every line, it reads on only where the chunk runs out.
    bool HaveUnit() { return filled - position >= UnitSize() || ReadUnit(); }
    bool ReadUnit();
    void NoteLastUnit();
    // From the start of a line, passes over every line up to the next section line, leaving
    // position at its "["; false when none is left.
    bool SkipToSectionLine();
    // A section line whose "[" is at `bracket` and whose name cannot be the wanted section's.
    // False where that is not plain from the chunk.
    [[nodiscard]] bool CannotBeWanted(std::size_t bracket) const;
    // Whether the text from `at` cannot be blanks, the folded name, blanks and `close`; false
    // where the chunk ends first or only decoding can tell.
    [[nodiscard]] bool PlainlyNot(std::size_t at, const WantedName& name, char16_t close) const;
    // A line starting at `at` that names none of the wanted keys, by its bytes alone.
    [[nodiscard]] bool NamesNoWantedKey(std::size_t at) const;
    [[nodiscard]] std::size_t SkipBlanks(std::size_t at) const;
    // Walks back from `to` over blanks: a line end before them starts a line; reaching `from`
    // leaves what was known, anything else means the line holds more than blanks.
    void NoteLineStart(std::size_t from, std::size_t to, bool& blanksOnly);
    // Classifies the line from position to its line end; null when no line is left.
    IniLine* ParseLine(bool sectionLinesOnly);
    // From the start of a line, passes over the lines that plainly name none of the wanted keys
    // and end within the chunk, so that a crowd of them costs no visit each: the line returned
    // stands for them all. Null when the line at position is not one of them.
    IniLine* PassOverLines();
    IniLine* EndLine(std::uint64_t at, bool carriageReturn);
    [[nodiscard]] std::size_t FindContentEnd() const;

    const FileDescriptor& file;
    LineParser parser;
    IniLine passedOver; // non-blank, of no kind, without a name
    WantedName wantedSection;
    std::vector<WantedName> wantedKeys;
    // The wanted keys' first characters, folded: most lines differ from all of them there.
    std::array<bool, 0x80> keyStarts{};
    // The ASCII units that start no section line, no blank line and no wanted key.
    std::array<bool, 0x80> passesByFirstUnit{};
    bool keyStartsBeyondAscii = false;
    std::array<char, ChunkSize> chunk; // filled by reads before use
    std::size_t filled = 0;
    std::size_t position = 0;
    std::uint64_t offset = 0; // of chunk[0]
    bool utf16 = false;
    bool atEnd = false;
    bool lastUnitIsLineEnd = false;
    int readError = 0;
};

bool PackReader::Refill() {
    // What is kept is the first byte of a UTF-16 unit, or the start of the signature. The chunk
    // moves on even at the end, so that offset is then where the last whole unit ends.
    const std::size_t kept = filled - position;
    std::memmove(chunk.data(), chunk.data() + position, kept);
    offset += position;
    filled = kept;
    position = 0;
    if (atEnd || readError != 0) {
        return false;
    }
    const long count = file.Read(chunk.data() + kept, chunk.size() - kept);
    if (count < 0) {
        readError = errno;
        return false;
    }
    if (count == 0) {
        atEnd = true;
        return false;
    }
    filled += static_cast<std::size_t>(count);
    NoteLastUnit();
    return true;
}

bool PackReader::ReadUnit() {
    while (filled - position < UnitSize()) {
        if (!Refill()) {
            return false;
        }
    }
    return true;
}

void PackReader::NoteLastUnit() {
    // The chunk starts at a unit boundary, so its last whole unit ends at an even count.
    const std::size_t end = utf16 ? filled & ~std::size_t{1} : filled;
    if (end >= UnitSize()) {
        lastUnitIsLineEnd = IsLineEnd(PlainUnitAt(end - UnitSize()));
    }
}

void PackReader::NoteLineStart(std::size_t from, std::size_t to, bool& blanksOnly) {
    const std::size_t unitSize = UnitSize();
    std::size_t at = to;
    while (at > from && IsBlank(PlainUnitAt(at - unitSize))) {
        at -= unitSize;
    }
    if (at == from) {
        return;
    }
    blanksOnly = IsLineEnd(PlainUnitAt(at - unitSize));
}

bool PackReader::SkipToSectionLine() {
    bool blanksOnly = true; // since the line's start
    for (;;) {
        if (!HaveUnit()) {
            return false;
        }
        const char* data = chunk.data();
        const std::size_t limit =
            utf16 ? position + ((filled - position) & ~std::size_t{1}) : filled;
        std::size_t found = limit;
        if (utf16) {
            found = FindUtf16Unit(data, position, limit, SectionStart);
        } else if (const void* hit = std::memchr(data + position, '[', limit - position)) {
            found = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        }
        NoteLineStart(position, found, blanksOnly);
        if (found == limit) {
            position = limit;
            continue;
        }
        if (blanksOnly && !CannotBeWanted(found)) {
            position = found;
            return true;
        }
        blanksOnly = false;
        position = found + UnitSize();
    }
}

std::size_t PackReader::SkipBlanks(std::size_t at) const {
    while (at + UnitSize() <= filled && IsBlank(PlainUnitAt(at))) {
        at += UnitSize();
    }
    return at;
}

bool PackReader::PlainlyNot(std::size_t at, const WantedName& name, char16_t close) const {
    const std::size_t unitSize = UnitSize();
    at = SkipBlanks(at);
    // Most names that differ already do in the unit after the wanted name's length.
    if (const std::size_t after = at + name.folded.size() * unitSize;
        (utf16 || name.ascii) && after + unitSize <= filled) {
        const char16_t unit = PlainUnitAt(after);
        if (!IsBlank(unit) && unit != close) {
            return true;
        }
    }
    for (const char16_t wanted : name.folded) {
        if (at + unitSize > filled) {
            return false; // the name goes on in the next chunk
        }
        const char16_t unit = PlainUnitAt(at);
        if (!utf16 && unit >= 0x80) {
            // A byte from 80 up starts a character beyond ASCII, which folds to no ASCII
            // character; a wanted character beyond ASCII only the decoder can match.
            return wanted < 0x80;
        }
        if (FoldedUnit(unit) != wanted) {
            return true;
        }
        at += unitSize;
    }
    at = SkipBlanks(at);
    return at + unitSize <= filled && PlainUnitAt(at) != close;
}

bool PackReader::CannotBeWanted(std::size_t bracket) const {
    return !wantedSection.folded.empty() && PlainlyNot(bracket + UnitSize(), wantedSection, u']');
}

bool PackReader::NamesNoWantedKey(std::size_t at) const {
    if (wantedKeys.empty()) {
        return false;
    }
    const std::size_t first = SkipBlanks(at);
    if (first + UnitSize() > filled) {
        return false; // the chunk does not show the line's start
    }
    const char16_t unit = PlainUnitAt(first);
    if (unit == u'[' || IsLineEnd(unit)) {
        return false; // a section line, or a blank one
    }
    if (unit < 0x80) {
        if (!keyStarts[FoldedUnit(unit)]) {
            return true;
        }
    } else if (!utf16 && !keyStartsBeyondAscii) {
        return true; // a character beyond ASCII, and every key starts within it
    }
    return std::all_of(wantedKeys.begin(), wantedKeys.end(),
                       [&](const WantedName& key) { return PlainlyNot(at, key, u'='); });
}

std::size_t PackReader::FindContentEnd() const {
    if (!utf16) {
        return FindLineEnd(chunk.data(), position, filled);
    }
    const std::size_t limit = position + ((filled - position) & ~std::size_t{1});
    return FindUtf16Unit(chunk.data(), position, limit, LineEndUnits);
}

IniLine* PackReader::ParseLine(bool sectionLinesOnly) {
    if (!HaveUnit()) {
        return nullptr;
    }
    const bool passOver = !sectionLinesOnly && NamesNoWantedKey(position);
    parser.Reset(sectionLinesOnly);
    if (passOver) {
        parser.PassOver();
    }
    Utf8Decoder decoder;
    char16_t units[4];
    for (;;) {
        if (!HaveUnit()) {
            if (readError != 0) {
                return nullptr;
            }
            // The text ends without a line end; a sequence still open is one broken character.
            const std::uint64_t textEnd = offset + position;
            const int count = decoder.Finish(units);
            for (int i = 0; i < count; ++i) {
                parser.Feed(units[i], textEnd);
            }
            IniLine& line = parser.Finish();
            line.contentEnd = line.end = textEnd;
            return &line;
        }
        if (decoder.Idle() && parser.Settled()) {
            // Nothing more in the line can change what it is: its rest is not decoded.
            position = FindContentEnd();
            if (filled - position < UnitSize()) {
                continue;
            }
        }
        const std::uint64_t at = offset + position;
        if (utf16) {
            const char16_t unit = Utf16UnitAt(chunk.data(), position);
            if (IsLineEnd(unit)) {
                return EndLine(at, unit == u'\r');
            }
            position += 2;
            parser.Feed(unit, at + 2);
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(chunk[position]);
        if (byte == '\r' || byte == '\n') {
            const int count = decoder.Finish(units);
            for (int i = 0; i < count; ++i) {
                parser.Feed(units[i], at + 1);
            }
            return EndLine(at, byte == '\r');
        }
        ++position;
        const int count = decoder.Feed(byte, units);
        for (int i = 0; i < count; ++i) {
            parser.Feed(units[i], at + 1);
        }
    }
}

IniLine* PackReader::PassOverLines() {
    const std::size_t unitSize = UnitSize();
    bool any = false;
    for (;;) {
        if (position + unitSize > filled) {
            break;
        }
        if (const char16_t first = PlainUnitAt(position);
            (first >= passesByFirstUnit.size() || !passesByFirstUnit[first]) &&
            !NamesNoWantedKey(position)) {
            break;
        }
        const std::size_t contentEnd = FindContentEnd();
        if (contentEnd + unitSize > filled) {
            break; // the line ends in a later chunk
        }
        std::size_t end = contentEnd + unitSize;
        if (PlainUnitAt(contentEnd) == u'\r') {
            if (end + unitSize > filled) {
                break; // only the next chunk tells whether CR LF ends the line
            }
            if (PlainUnitAt(end) == u'\n') {
                end += unitSize;
            }
        }
        passedOver.contentEnd = offset + contentEnd;
        passedOver.end = offset + end;
        position = end;
        any = true;
    }
    return any ? &passedOver : nullptr;
}

IniLine* PackReader::EndLine(std::uint64_t at, bool carriageReturn) {
    std::uint64_t end = at + UnitSize();
    position += UnitSize();
    // CR LF is one line end; a lone CR ends the line by itself.
    if (carriageReturn) {
        if (HaveUnit()) {
            if (PlainUnitAt(position) == u'\n') {
                position += UnitSize();
                end += UnitSize();
            }
        } else if (readError != 0) {
            return nullptr;
        }
    }
    IniLine& line = parser.Finish();
    line.contentEnd = at;
    line.end = end;
    return &line;
}

ScanSummary PackReader::Scan(const std::function<ScanNext(const IniLine&)>& visit) {
    ScanSummary summary;
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) {
        summary.readError = errno;
        return summary;
    }
    // The signature needs the first three bytes, however the reads come in.
    while (filled < 3 && Refill()) {
    }
    if (readError != 0) {
        summary.readError = readError;
        return summary;
    }
    const auto byteAt = [this](std::size_t i) { return static_cast<std::uint8_t>(chunk[i]); };
    if (filled >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
        summary.encoding = PackEncoding::Utf16Le;
        summary.signatureSize = 2;
    } else if (filled >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
        summary.encoding = PackEncoding::Utf8WithSignature;
        summary.signatureSize = 3;
    }
    utf16 = summary.encoding == PackEncoding::Utf16Le;
    NoteLastUnit();
    position = summary.signatureSize;

    ScanNext next = ScanNext::AllLines;
    bool firstLine = true;
    for (;;) {
        const bool sectionLinesOnly = next == ScanNext::SectionLinesOnly;
        if (sectionLinesOnly && !SkipToSectionLine()) {
            break;
        }
        const IniLine* line = sectionLinesOnly || firstLine ? nullptr : PassOverLines();
        if (line == nullptr) {
            line = ParseLine(sectionLinesOnly);
        }
        firstLine = false;
        if (line == nullptr) {
            break;
        }
        next = visit(*line);
        if (next == ScanNext::Stop) {
            return summary;
        }
    }
    if (readError != 0) {
        summary.readError = readError;
        return summary;
    }
    summary.textEnd = offset; // what is left in the chunk is a last odd byte
    summary.endsWithLineEnd = summary.textEnd > summary.signatureSize && lastUnitIsLineEnd;
    summary.completed = true;
    return summary;
}

} // namespace

ScanSummary ScanIniFile(const FileDescriptor& file, ScanLimits limits, ScanWanted wanted,
                        const std::function<ScanNext(const IniLine&)>& visit) {
    return PackReader(file, limits, wanted).Scan(visit);
}

} // namespace texts
