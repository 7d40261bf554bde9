#include "tests/texts/ReferenceProfile.h"

#include "encoding/TextCodec.h"
#include "savefile/FileDescriptor.h"
#include "tests/texts/ReferenceIniScanner.h"

#include <algorithm>
#include <array>
#include <unistd.h>

namespace reference {

namespace {

// Where new text goes: the bytes [begin, end) of the file are replaced by it.
struct Edit {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::u16string text;
};

// New lines end as the file's first line does, CR LF where no line ends; found here in the
// whole text, apart from the writer's own way of finding it.
std::u16string_view FirstLineEnd(const std::string& bytes, const ScanSummary& summary) {
    const bool wide = summary.encoding == PackEncoding::Utf16Le;
    const std::size_t unit = wide ? 2 : 1;
    const auto at = [&](std::size_t i) {
        return wide ? static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8))
                    : static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    };
    const std::size_t end = wide ? bytes.size() - bytes.size() % 2 : bytes.size();
    for (auto i = static_cast<std::size_t>(summary.signatureSize); i + unit <= end; i += unit) {
        if (at(i) == u'\n') {
            return u"\n";
        }
        if (at(i) == u'\r') {
            return i + 2 * unit <= end && at(i + unit) == u'\n' ? u"\r\n" : u"\r";
        }
    }
    return u"\r\n";
}

// What the file holds for one key asked for: the first line of it in the first section.
struct KeyInFile {
    bool found = false;
    std::uint64_t valueBegin = 0;
    std::uint64_t contentEnd = 0;
    std::optional<std::u16string> value; // as read; empty when longer than any value written
};

struct SectionScan {
    std::vector<KeyInFile> keys;
    bool sectionFound = false;
    std::uint64_t sectionTail = 0; // after the section's last non-blank line
    bool sectionTailHasLineEnd = true;
    ScanSummary summary;
};

SectionScan ScanSection(const texts::FileDescriptor& file, std::u16string_view section,
                        std::span<const ProfileEntry> entries) {
    SectionScan scan;
    scan.keys.resize(entries.size());
    std::size_t nameLimit = section.size();
    std::size_t valueLimit = 0;
    for (const ProfileEntry& entry : entries) {
        nameLimit = std::max(nameLimit, entry.key.size());
        valueLimit = std::max(valueLimit, entry.value.size());
    }
    std::size_t missing = entries.size();
    bool inSection = false;
    const ScanLimits limits{nameLimit + 1, valueLimit + 2};
    scan.summary = ScanIniFile(file, limits, [&](const IniLine& line) {
        if (line.kind == LineKind::Section) {
            if (inSection) {
                return ScanNext::Stop; // the section ends here
            }
            inSection = scan.sectionFound = line.NameIs(section);
        } else if (inSection && line.kind == LineKind::Key) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                KeyInFile& key = scan.keys[i];
                if (key.found || !line.NameIs(entries[i].key)) {
                    continue;
                }
                key.found = true;
                key.valueBegin = line.valueBegin;
                key.contentEnd = line.contentEnd;
                if (line.ValueTextLength() <= valueLimit) {
                    key.value = line.ValueText(valueLimit);
                }
                --missing;
            }
            if (missing == 0) {
                return ScanNext::Stop;
            }
        }
        if (inSection && !line.blank) {
            scan.sectionTail = line.end;
            scan.sectionTailHasLineEnd = line.HasLineEnd();
        }
        return inSection ? ScanNext::AllLines : ScanNext::SectionLinesOnly;
    });
    return scan;
}

// What the reading rules make of a value once it is stored in a file of that encoding.
std::u16string ReadBack(std::u16string_view value, PackEncoding encoding) {
    std::u16string stored(value);
    if (encoding != PackEncoding::Utf16Le) {
        stored = texts::DecodeUtf8(texts::EncodeUtf8(stored)); // unpaired surrogates
    }
    std::u16string_view text = texts::TrimBlanks(stored);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::u16string(text);
}

// One key as the writes in order leave it.
struct KeyState {
    std::u16string_view key;               // its spelling for a new line
    std::size_t scanned = 0;               // its index in the scan
    std::optional<std::u16string> written; // the value stored over what the file holds
};

struct EditPlan {
    std::vector<Edit> edits; // in file order; none when nothing changes
    PackEncoding encoding = PackEncoding::Utf8;
};

// The edits that the writes, made one after another, would make.
EditPlan PlanEdits(const SectionScan& scan, std::u16string_view section,
                   std::span<const ProfileEntry> entries, std::u16string_view lineEnd) {
    const PackEncoding encoding = scan.summary.encoding;
    std::vector<KeyState> states;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ProfileEntry& entry = entries[i];
        auto state = std::find_if(states.begin(), states.end(), [&](const KeyState& known) {
            return texts::EqualsIgnoringCase(known.key, entry.key);
        });
        if (state == states.end()) {
            states.push_back({entry.key, i, std::nullopt});
            state = states.end() - 1;
        }
        const KeyInFile& inFile = scan.keys[state->scanned];
        std::optional<std::u16string> current;
        if (state->written) {
            current = ReadBack(*state->written, encoding);
        } else if (inFile.found) {
            current = inFile.value;
        }
        if (!current || *current != entry.value) {
            state->written = std::u16string(entry.value);
        }
    }

    EditPlan plan;
    plan.encoding = encoding;
    std::u16string added;
    for (const KeyState& state : states) {
        if (!state.written) {
            continue;
        }
        const KeyInFile& inFile = scan.keys[state.scanned];
        if (inFile.found) {
            plan.edits.push_back({inFile.valueBegin, inFile.contentEnd, *state.written});
        } else {
            added += state.key;
            added += u'=';
            added += *state.written;
            added += lineEnd;
        }
    }
    if (!added.empty()) {
        if (scan.sectionFound) {
            std::u16string text(scan.sectionTailHasLineEnd ? u"" : lineEnd);
            text += added;
            plan.edits.push_back({scan.sectionTail, scan.sectionTail, text});
        } else {
            // A new section at the end of the text, after a line end of its own if the file
            // lacks one.
            const ScanSummary& summary = scan.summary;
            std::u16string text;
            if (summary.textEnd > summary.signatureSize && !summary.endsWithLineEnd) {
                text += lineEnd;
            }
            text += u'[';
            text += section;
            text += u']';
            text += lineEnd;
            text += added;
            plan.edits.push_back({summary.textEnd, summary.textEnd, text});
        }
    }
    std::sort(plan.edits.begin(), plan.edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    return plan;
}

std::string ReadWhole(const texts::FileDescriptor& file) {
    std::string bytes;
    std::array<char, 4096> chunk{};
    ::lseek(file.Get(), 0, SEEK_SET);
    for (long count = 0; (count = file.Read(chunk.data(), chunk.size())) > 0;) {
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return bytes;
}

} // namespace

std::vector<std::optional<std::u16string>>
ReadProfileStrings(std::u16string_view section, std::span<const std::u16string_view> keys,
                   std::size_t capacity, std::u16string_view path) {
    std::vector<std::optional<std::u16string>> found(keys.size());
    if (capacity == 0) {
        return found;
    }
    capacity = std::min(capacity, MaxProfileCapacity);
    const std::size_t room = capacity - 1;
    const std::u16string_view wantedSection = texts::TrimBlanks(section);
    std::vector<std::u16string_view> wanted;
    std::size_t nameLimit = wantedSection.size();
    std::size_t missing = 0;
    for (const std::u16string_view key : keys) {
        wanted.push_back(texts::TrimBlanks(key));
        nameLimit = std::max(nameLimit, wanted.back().size());
        missing += wanted.back().empty() ? 0 : 1;
    }
    if (wantedSection.empty() || missing == 0 || path.empty()) {
        return found;
    }
    texts::OpenedFile opened = texts::OpenRegularFileForReading(texts::EncodeUtf8(path));
    if (opened.result != texts::OpenResult::Opened) {
        return found;
    }
    bool inSection = false;
    ScanIniFile(opened.file, {nameLimit + 1, room + 2}, [&](const IniLine& line) {
        if (line.kind == LineKind::Section) {
            if (inSection) {
                return ScanNext::Stop;
            }
            inSection = line.NameIs(wantedSection);
        } else if (inSection && line.kind == LineKind::Key) {
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                if (!found[i] && !wanted[i].empty() && line.NameIs(wanted[i])) {
                    found[i] = line.ValueText(room);
                    --missing;
                }
            }
            if (missing == 0) {
                return ScanNext::Stop;
            }
        }
        return inSection ? ScanNext::AllLines : ScanNext::SectionLinesOnly;
    });
    return found;
}

std::optional<std::string> SavedBytes(std::u16string_view section,
                                      std::span<const ProfileEntry> entries,
                                      std::u16string_view path) {
    section = texts::TrimBlanks(section);
    std::vector<ProfileEntry> trimmed;
    for (const ProfileEntry& entry : entries) {
        trimmed.push_back({texts::TrimBlanks(entry.key), entry.value});
    }
    texts::OpenedFile opened = texts::OpenRegularFileForReading(texts::EncodeUtf8(path));
    if (opened.result != texts::OpenResult::Opened) {
        return std::nullopt;
    }
    const SectionScan scan = ScanSection(opened.file, section, trimmed);
    const std::string old = ReadWhole(opened.file);
    std::u16string_view lineEnd = FirstLineEnd(old, scan.summary);
    // A lone CR right before a line feed would make one CR LF of the two lines.
    const std::size_t unit = scan.summary.encoding == PackEncoding::Utf16Le ? 2 : 1;
    if (lineEnd == u"\r" && scan.sectionFound && scan.sectionTail + unit <= old.size() &&
        old[scan.sectionTail] == '\n' && (unit == 1 || old[scan.sectionTail + 1] == 0)) {
        lineEnd = u"\r\n";
    }
    const EditPlan plan = PlanEdits(scan, section, trimmed, lineEnd);
    if (plan.edits.empty()) {
        return std::nullopt;
    }
    std::string saved;
    std::uint64_t copied = 0;
    for (const Edit& edit : plan.edits) {
        saved.append(old, copied, edit.begin - copied);
        saved += plan.encoding == PackEncoding::Utf16Le ? texts::EncodeUtf16Le(edit.text)
                                                        : texts::EncodeUtf8(edit.text);
        copied = edit.end;
    }
    saved.append(old, copied);
    return saved;
}

} // namespace reference
