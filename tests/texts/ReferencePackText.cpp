#include "tests/texts/ReferencePackText.h"

#include "encoding/TextCodec.h"

#include <cstdint>

namespace reference {

namespace {

// The well-formed UTF-8 sequences that do not start with an ASCII byte: the lead bytes and the
// range of the byte after them; every later byte of a sequence lies in 80..BF.
struct SequenceForm {
    std::uint8_t leadFirst;
    std::uint8_t leadLast;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
    std::size_t length;
};
constexpr SequenceForm SequenceForms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

void Append(PackText& pack, char32_t codePoint, std::size_t start) {
    if (codePoint >= 0x10000) {
        const char32_t above = codePoint - 0x10000;
        pack.text += static_cast<char16_t>(0xD800 + above / 0x400);
        pack.text += static_cast<char16_t>(0xDC00 + above % 0x400);
        pack.starts.insert(pack.starts.end(), 2, start);
        return;
    }
    pack.text += static_cast<char16_t>(codePoint);
    pack.starts.push_back(start);
}

void DecodeUtf8(std::string_view bytes, std::size_t from, PackText& pack) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::size_t at = from;
    while (at < bytes.size()) {
        const std::uint8_t lead = byteAt(at);
        const SequenceForm* form = nullptr;
        for (const SequenceForm& candidate : SequenceForms) {
            if (lead >= candidate.leadFirst && lead <= candidate.leadLast) {
                form = &candidate;
            }
        }
        if (form == nullptr) {
            Append(pack, lead < 0x80 ? lead : char32_t{0xFFFD}, at);
            ++at;
            continue;
        }
        char32_t codePoint = lead & (0x7F >> form->length);
        std::size_t taken = 1;
        while (taken < form->length && at + taken < bytes.size()) {
            const std::uint8_t next = byteAt(at + taken);
            const std::uint8_t low = taken == 1 ? form->secondLow : 0x80;
            const std::uint8_t high = taken == 1 ? form->secondHigh : 0xBF;
            if (next < low || next > high) {
                break;
            }
            codePoint = codePoint * 0x40 + (next & 0x3F);
            ++taken;
        }
        Append(pack, taken == form->length ? codePoint : char32_t{0xFFFD}, at);
        at += taken;
    }
}

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}

bool IsLineEnd(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

Line ReadLine(std::u16string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    line.contentEnd = begin;
    while (line.contentEnd < text.size() && !IsLineEnd(text[line.contentEnd])) {
        ++line.contentEnd;
    }
    line.end = line.contentEnd;
    if (line.end < text.size()) {
        const bool crLf = text.substr(line.end, 2) == u"\r\n";
        line.end += crLf ? 2 : 1;
    }
    const std::u16string_view content = text.substr(begin, line.contentEnd - begin);
    const std::size_t first = content.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos) {
        return line;
    }
    line.blank = false;
    if (content[first] == u'[') {
        const std::size_t close = content.find(u']', first);
        if (close != std::u16string_view::npos) {
            line.kind = LineKind::Section;
            line.name = TrimBlanks(content.substr(first + 1, close - first - 1));
        }
    } else if (content[first] != u';') {
        const std::size_t equals = content.find(u'=');
        if (equals != std::u16string_view::npos) {
            line.kind = LineKind::Key;
            line.name = TrimBlanks(content.substr(0, equals));
            line.valueBegin = begin + equals + 1;
        }
    }
    return line;
}

bool NameMatches(std::u16string_view name, std::u16string_view wanted) {
    return !wanted.empty() && texts::EqualsIgnoringCase(name, wanted);
}

} // namespace

PackText DecodePack(std::string_view bytes) {
    PackText pack;
    if (bytes.starts_with("\xFF\xFE")) {
        pack.encoding = Encoding::Utf16Le;
        std::size_t at = 2;
        for (; at + 1 < bytes.size(); at += 2) {
            const auto low = static_cast<std::uint8_t>(bytes[at]);
            const auto high = static_cast<std::uint8_t>(bytes[at + 1]);
            pack.text += static_cast<char16_t>(high * 0x100 + low);
            pack.starts.push_back(at);
        }
        pack.starts.push_back(at);
        return pack;
    }
    std::size_t from = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        pack.encoding = Encoding::Utf8WithSignature;
        from = 3;
    }
    DecodeUtf8(bytes, from, pack);
    pack.starts.push_back(bytes.size());
    return pack;
}

std::string EncodeText(std::u16string_view text, Encoding encoding) {
    std::string bytes;
    if (encoding == Encoding::Utf16Le) {
        for (const char16_t unit : text) {
            bytes += static_cast<char>(unit % 0x100);
            bytes += static_cast<char>(unit / 0x100);
        }
        return bytes;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        const bool high = codePoint >= 0xD800 && codePoint < 0xDC00;
        const bool low = codePoint >= 0xDC00 && codePoint < 0xE000;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            codePoint = 0x10000 + (codePoint - 0xD800) * 0x400 + (text[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            codePoint = 0xFFFD;
        }
        if (codePoint < 0x80) {
            bytes += static_cast<char>(codePoint);
            continue;
        }
        // The lead byte holds as many high ones as the sequence has bytes.
        const std::size_t length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        std::string sequence(length, '\0');
        for (std::size_t k = length - 1; k > 0; --k) {
            sequence[k] = static_cast<char>(0x80 + codePoint % 0x40);
            codePoint /= 0x40;
        }
        sequence[0] = static_cast<char>((0xFF00 >> length) % 0x100 + codePoint);
        bytes += sequence;
    }
    return bytes;
}

std::vector<Line> SplitLines(std::u16string_view text) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size(); begin = lines.back().end) {
        lines.push_back(ReadLine(text, begin));
    }
    return lines;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string_view ValueAsRead(std::u16string_view text, const Line& line) {
    std::u16string_view value =
        TrimBlanks(text.substr(line.valueBegin, line.contentEnd - line.valueBegin));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

KeyPlace FindKey(const std::vector<Line>& lines, std::u16string_view section,
                 std::u16string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size() && !place.section; ++i) {
        if (lines[i].kind == LineKind::Section && NameMatches(lines[i].name, section)) {
            place.section = i;
        }
    }
    if (!place.section) {
        return place;
    }
    std::size_t i = *place.section + 1;
    for (; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        if (!place.key && lines[i].kind == LineKind::Key && NameMatches(lines[i].name, key)) {
            place.key = i;
        }
    }
    place.sectionEnd = i;
    return place;
}

} // namespace reference
