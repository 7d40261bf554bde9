#include "tests/texts/ReferenceProfile.h"

#include "encoding/PathCodec.h"
#include "tests/texts/ReferencePackText.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace reference {

namespace {

std::optional<std::string> ReadFile(std::u16string_view path) {
    std::ifstream in(texts::EncodePath(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first count characters of value, one fewer where the cut would split a surrogate pair.
std::u16string Cut(std::u16string_view value, std::size_t count) {
    if (value.size() > count && count > 0 && value[count - 1] >= 0xD800 &&
        value[count - 1] < 0xDC00 && value[count] >= 0xDC00 && value[count] < 0xE000) {
        --count;
    }
    return std::u16string(value.substr(0, count));
}

// One write of key=value into the bytes of a file; false where the value already reads so and
// the file stays as it was.
bool WriteOne(std::string& bytes, std::u16string_view section, std::u16string_view key,
              std::u16string_view value) {
    const PackText pack = DecodePack(bytes);
    const std::u16string_view text = pack.text;
    const std::vector<Line> lines = SplitLines(text);
    const auto insert = [&](std::size_t at, const std::u16string& added) {
        bytes.insert(pack.starts[at], EncodeText(added, pack.encoding));
    };
    // New lines end as the first line does; CR LF where no line has ended yet.
    const bool firstLineEnds = !lines.empty() && lines[0].end > lines[0].contentEnd;
    const std::u16string lineEnd(
        firstLineEnds ? text.substr(lines[0].contentEnd, lines[0].end - lines[0].contentEnd)
                      : u"\r\n");
    const std::u16string keyLine = std::u16string(key) + u"=" + std::u16string(value) + lineEnd;

    const KeyPlace place = FindKey(lines, section, key);
    if (place.key) {
        const Line& line = lines[*place.key];
        if (ValueAsRead(text, line) == value) {
            return false;
        }
        const std::size_t from = pack.starts[line.valueBegin];
        bytes.replace(from, pack.starts[line.contentEnd] - from, EncodeText(value, pack.encoding));
        return true;
    }
    if (place.section) {
        // After the section's last line that holds more than blanks.
        std::size_t last = *place.section;
        for (std::size_t i = last + 1; i < place.sectionEnd; ++i) {
            if (!lines[i].blank) {
                last = i;
            }
        }
        const Line& line = lines[last];
        // A lone CR right before a line feed would join the two into one CR LF.
        if (lineEnd == u"\r" && line.end < text.size() && text[line.end] == u'\n') {
            insert(line.end, std::u16string(key) + u"=" + std::u16string(value) + u"\r\n");
            return true;
        }
        insert(line.end, (line.end > line.contentEnd ? u"" : lineEnd) + keyLine);
        return true;
    }
    const bool endsOpen = !text.empty() && text.back() != u'\r' && text.back() != u'\n';
    insert(text.size(),
           (endsOpen ? lineEnd : u"") + u"[" + std::u16string(section) + u"]" + lineEnd + keyLine);
    return true;
}

} // namespace

std::vector<std::optional<std::u16string>>
ReadProfileStrings(std::u16string_view section, std::span<const std::u16string_view> keys,
                   std::size_t capacity, std::u16string_view path) {
    std::vector<std::optional<std::u16string>> found(keys.size());
    const std::optional<std::string> bytes = path.empty() ? std::nullopt : ReadFile(path);
    if (capacity == 0 || !bytes) {
        return found;
    }
    const std::size_t room = std::min(capacity, MaxProfileCapacity) - 1;
    const PackText pack = DecodePack(*bytes);
    const std::vector<Line> lines = SplitLines(pack.text);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyPlace place = FindKey(lines, TrimBlanks(section), TrimBlanks(keys[i]));
        if (place.key) {
            found[i] = Cut(ValueAsRead(pack.text, lines[*place.key]), room);
        }
    }
    return found;
}

std::optional<std::string> SavedBytes(std::u16string_view section,
                                      std::span<const ProfileEntry> entries,
                                      std::u16string_view path) {
    std::optional<std::string> bytes = ReadFile(path);
    bool written = false;
    for (const ProfileEntry& entry : entries) {
        if (bytes && WriteOne(*bytes, TrimBlanks(section), TrimBlanks(entry.key), entry.value)) {
            written = true;
        }
    }
    return written ? bytes : std::nullopt;
}

} // namespace reference
