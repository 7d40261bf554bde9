#include "texts/ProfileString.h"

#include "encoding/PathCodec.h"
#include "encoding/TextCodec.h"
#include "savefile/AtomicFile.h"
#include "savefile/FileDescriptor.h"
#include "texts/IniScanner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <unistd.h>

using texts::IniLine;
using texts::LineKind;
using texts::ScanNext;

namespace {

bool HasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

std::u16string Describe(std::u16string_view path, std::u16string_view problem) {
    std::u16string reason = u"Cannot save \"";
    reason += texts::ReadablePath(path);
    reason += u"\": ";
    reason += problem;
    return reason;
}

// A later strerror call may overwrite the text it returned, so it is decoded into a string of its
// own at once.
std::u16string ErrorText(int error) {
    return texts::DecodeUtf8(std::strerror(error));
}

ProfileWriteResult Failure(std::u16string_view path, std::u16string_view problem) {
    return {false, Describe(path, problem)};
}

// Where new text goes: the bytes [begin, end) of the file are replaced by it.
struct Edit {
    // Equal begin and end make an insertion. The text stays UTF-16 until it is written, when it
    // takes the file's encoding.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::u16string text;
};

// A new file's line end; an existing one's new lines end as its first line does.
constexpr std::u16string_view NewFileLineEnd = u"\r\n";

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
    // The bytes [begin, end) that end the file's first line; empty when it has no line end.
    std::uint64_t firstLineEndBegin = 0;
    std::uint64_t firstLineEndEnd = 0;
    bool firstLineSeen = false;
    std::u16string_view lineEnd = NewFileLineEnd;
    texts::ScanSummary summary;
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
    const texts::ScanLimits limits{nameLimit + 1, valueLimit + 2};
    std::vector<std::u16string_view> keys;
    keys.reserve(entries.size());
    for (const ProfileEntry& entry : entries) {
        keys.push_back(entry.key);
    }
    scan.summary = ScanIniFile(file, limits, {section, keys}, [&](const IniLine& line) {
        if (!scan.firstLineSeen) {
            scan.firstLineSeen = true;
            scan.firstLineEndBegin = line.contentEnd;
            scan.firstLineEndEnd = line.end;
        }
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
std::u16string ReadBack(std::u16string_view value, texts::PackEncoding encoding) {
    std::u16string stored(value);
    if (encoding != texts::PackEncoding::Utf16Le) {
        stored = texts::DecodeUtf8(texts::EncodeUtf8(stored)); // unpaired surrogates
    }
    std::u16string_view text = texts::TrimBlanks(stored);
    // The size test keeps a lone quote from serving as both ends of a pair. A stored "on" reads
    // back as on, while "on' keeps both marks.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::u16string(text);
}

// One key as the writes in order leave it.
struct KeyState {
    // A view into the caller's entries, spelled as in the first entry that names the key.
    std::u16string_view key;               // its spelling for a new line
    std::size_t scanned = 0;               // its index in the scan
    std::optional<std::u16string> written; // the value stored over what the file holds
};

struct EditPlan {
    std::vector<Edit> edits; // in file order; none when nothing changes
    texts::PackEncoding encoding = texts::PackEncoding::Utf8;
};

// The edits that the writes, made one after another, would make.
EditPlan PlanEdits(const SectionScan& scan, std::u16string_view section,
                   std::span<const ProfileEntry> entries) {
    const texts::PackEncoding encoding = scan.summary.encoding;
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
            added += scan.lineEnd;
        }
    }
    if (!added.empty()) {
        if (scan.sectionFound) {
            std::u16string text(scan.sectionTailHasLineEnd ? u"" : scan.lineEnd);
            text += added;
            plan.edits.push_back({scan.sectionTail, scan.sectionTail, text});
        } else {
            // A new section at the end of the text, after a line end of its own if the file
            // lacks one.
            const texts::ScanSummary& summary = scan.summary;
            std::u16string text;
            if (summary.textEnd > summary.signatureSize && !summary.endsWithLineEnd) {
                text += scan.lineEnd;
            }
            text += u'[';
            text += section;
            text += u']';
            text += scan.lineEnd;
            text += added;
            plan.edits.push_back({summary.textEnd, summary.textEnd, text});
        }
    }
    std::sort(plan.edits.begin(), plan.edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    return plan;
}

// A read error of its own: the file ended before the bytes that its scan had seen.
constexpr int FileShrank = -1;

std::u16string ReadFailure(int readError) {
    // errno values are positive, so -1 cannot be mistaken for one; ErrorText would have no fitting
    // message for it.
    if (readError == FileShrank) {
        return u"the file became shorter while it was being saved (another program changed it); "
               u"it is left as that program made it.";
    }
    return u"the file cannot be read (" + ErrorText(readError) + u").";
}

// The line end of the file's first line, CR LF, LF or CR in either encoding, read from the
// file; a read error goes to readError.
std::u16string_view FirstLineEnd(const texts::FileDescriptor& file, const SectionScan& scan,
                                 int& readError) {
    if (scan.firstLineEndEnd <= scan.firstLineEndBegin) {
        return NewFileLineEnd;
    }
    std::array<char, 4> bytes{};
    const auto size = static_cast<std::size_t>(
        std::min<std::uint64_t>(scan.firstLineEndEnd - scan.firstLineEndBegin, bytes.size()));
    const ssize_t count =
        ::pread(file.Get(), bytes.data(), size, static_cast<off_t>(scan.firstLineEndBegin));
    if (count != static_cast<ssize_t>(size)) {
        readError = count < 0 ? errno : FileShrank;
        return NewFileLineEnd;
    }
    const std::string_view ending(bytes.data(), size);
    const bool cr = ending.find('\r') != std::string_view::npos;
    const bool lf = ending.find('\n') != std::string_view::npos;
    return cr && lf ? u"\r\n" : lf ? u"\n" : u"\r";
}

// Whether the text goes on with a line feed at that offset. New lines ending in a lone CR put
// before it would join it into one CR LF and swallow the line it ends.
bool LineFeedAt(const texts::FileDescriptor& file, texts::PackEncoding encoding,
                std::uint64_t offset, int& readError) {
    const std::size_t unit = encoding == texts::PackEncoding::Utf16Le ? 2 : 1;
    std::array<char, 2> bytes{};
    const ssize_t count = ::pread(file.Get(), bytes.data(), unit, static_cast<off_t>(offset));
    if (count < 0) {
        readError = errno;
        return false;
    }
    // Fewer bytes: the text ends there.
    return count == static_cast<ssize_t>(unit) && bytes[0] == '\n' && (unit == 1 || bytes[1] == 0);
}

// Copies the bytes [from, to) of the file, or to its end when `to` is empty, into the save. A
// failed read leaves its errno in readError; a failed write shows in the save's own error.
bool CopyRange(const texts::FileDescriptor& file, std::uint64_t from,
               std::optional<std::uint64_t> to, texts::AtomicFile& save, int& readError) {
    const std::optional<std::uint64_t> length =
        to ? std::optional<std::uint64_t>(*to - from) : std::nullopt;
    if (length == 0) {
        return true;
    }
    std::uint64_t appended = 0;
    if (!save.Append(file, from, length, appended, readError)) {
        return false;
    }
    if (length && appended < *length) {
        // The file shrank under us: what it held is no longer known.
        readError = FileShrank;
        return false;
    }
    return true;
}

// A refused value's key goes to refusedKey.
std::optional<std::u16string> CheckNames(std::u16string_view section,
                                         std::span<const ProfileEntry> entries,
                                         std::u16string& refusedKey) {
    if (section.empty() || HasLineBreak(section) ||
        section.find(u']') != std::u16string_view::npos) {
        return u"the section name is empty or does not fit on one line.";
    }
    for (const ProfileEntry& entry : entries) {
        const std::u16string_view key = entry.key;
        if (key.empty() || HasLineBreak(key) || key.find(u'=') != std::u16string_view::npos ||
            key.front() == u';' || key.front() == u'[') {
            return u"the key name is empty or not a valid key.";
        }
        if (HasLineBreak(entry.value)) {
            refusedKey = key;
            return u"the value of " + refusedKey +
                   u" holds a line break; a value is one line of text.";
        }
    }
    return std::nullopt;
}

std::u16string SaveProblem(const texts::AtomicFileError& error) {
    if (!error.problem.empty()) {
        return error.problem;
    }
    return std::u16string(error.step) + u" failed (" + ErrorText(error.error) + u").";
}

// One attempt of WriteProfileStrings with names already checked.
ProfileWriteResult SaveEntries(std::u16string_view section, std::span<const ProfileEntry> trimmed,
                               std::u16string_view path, const texts::FileSystemCalls& calls,
                               bool& createdByAnother) {
    texts::AtomicFile save(calls);
    const auto saveFailure = [&] {
        ProfileWriteResult failure = Failure(path, SaveProblem(save.Error()));
        failure.folderReadOnly = save.Error().folderReadOnly;
        return failure;
    };
    // From here to the replace the file is held open, and locked against other writers.
    if (!save.Open(texts::EncodePath(path))) {
        return saveFailure();
    }
    const texts::FileDescriptor& original = save.Original();
    EditPlan plan;
    if (original.IsOpen()) {
        SectionScan scan = ScanSection(original, section, trimmed);
        int lineEndError = 0;
        scan.lineEnd = FirstLineEnd(original, scan, lineEndError);
        if (scan.lineEnd == u"\r" && scan.sectionFound &&
            LineFeedAt(original, scan.summary.encoding, scan.sectionTail, lineEndError)) {
            scan.lineEnd = u"\r\n";
        }
        if (scan.summary.readError != 0 || lineEndError != 0) {
            return Failure(path, ReadFailure(scan.summary.readError != 0 ? scan.summary.readError
                                                                         : lineEndError));
        }
        plan = PlanEdits(scan, section, trimmed);
        if (plan.edits.empty()) {
            return {true, {}}; // every value already reads as given
        }
        // The replace would succeed on a read-only file; its protection is honoured instead.
        if (save.ReadOnlyError() != 0) {
            return Failure(path,
                           u"the file is read-only (" + ErrorText(save.ReadOnlyError()) + u").");
        }
    } else {
        SectionScan none;
        none.keys.resize(trimmed.size());
        plan = PlanEdits(none, section, trimmed);
    }

    if (!save.Begin()) {
        return saveFailure();
    }
    int readError = 0;
    std::uint64_t copied = 0;
    for (const Edit& edit : plan.edits) {
        const std::string bytes = plan.encoding == texts::PackEncoding::Utf16Le
                                      ? texts::EncodeUtf16Le(edit.text)
                                      : texts::EncodeUtf8(edit.text);
        if (original.IsOpen() && !CopyRange(original, copied, edit.begin, save, readError)) {
            break;
        }
        if (!save.Write(bytes)) {
            break;
        }
        copied = edit.end;
    }
    const bool written =
        readError == 0 && save.Error().error == 0 &&
        (!original.IsOpen() || CopyRange(original, copied, std::nullopt, save, readError));
    if (readError != 0) {
        return Failure(path, ReadFailure(readError));
    }
    if (!written || !save.Commit()) {
        createdByAnother = save.Error().createdByAnother;
        return saveFailure();
    }
    if (save.Error().unsynced) {
        ProfileWriteResult unsynced{true, u"Saved \"" + texts::ReadablePath(path) + u"\", but " +
                                              SaveProblem(save.Error()) +
                                              u" The new content is in place; a crash of the "
                                              u"system before it reaches the disk may undo it."};
        unsynced.unsynced = true;
        return unsynced;
    }
    return {true, {}};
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
    texts::OpenedFile opened = texts::OpenRegularFileForReading(texts::EncodePath(path));
    if (opened.result != texts::OpenResult::Opened) {
        return found;
    }
    std::vector<std::u16string_view> wantedKeys;
    std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(wantedKeys),
                 [](std::u16string_view key) { return !key.empty(); });
    bool inSection = false;
    const texts::ScanWanted lookedFor{wantedSection, wantedKeys};
    ScanIniFile(opened.file, {nameLimit + 1, room + 2}, lookedFor, [&](const IniLine& line) {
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

std::u16string GetPrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                        std::u16string_view defaultValue, std::size_t capacity,
                                        std::u16string_view path) {
    if (capacity == 0) {
        return {};
    }
    // One key gives a vector of one element, even when the file cannot be opened, so front() has
    // something to return.
    std::optional<std::u16string> found =
        std::move(ReadProfileStrings(section, std::span(&key, 1), capacity, path).front());
    // A key present with an empty value counts as found and gives an empty string, not the
    // default.
    if (found) {
        return std::move(*found);
    }
    const std::size_t room = std::min(capacity, MaxProfileCapacity) - 1;
    // Unlike a value from the file, the default keeps its leading blanks and its quotes; it loses
    // only trailing blanks and what exceeds the room.
    return std::u16string(texts::CutText(texts::TrimTrailingBlanks(defaultValue), room));
}

ProfileWriteResult WritePrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                              std::u16string_view value, std::u16string_view path) {
    const ProfileEntry entry{key, value};
    return WriteProfileStrings(section, std::span(&entry, 1), path);
}

ProfileWriteResult WriteProfileStrings(std::u16string_view section,
                                       std::span<const ProfileEntry> entries,
                                       std::u16string_view path,
                                       const texts::FileSystemCalls& calls) {
    section = texts::TrimBlanks(section);
    std::vector<ProfileEntry> trimmed;
    trimmed.reserve(entries.size());
    for (const ProfileEntry& entry : entries) {
        trimmed.push_back({texts::TrimBlanks(entry.key), entry.value});
    }
    if (path.empty()) {
        return Failure(path, u"no file name was given.");
    }
    std::u16string refusedKey;
    if (const auto refused = CheckNames(section, trimmed, refusedKey)) {
        ProfileWriteResult failure = Failure(path, *refused);
        failure.refusedKey = std::move(refusedKey);
        return failure;
    }
    if (trimmed.empty()) {
        return {true, {}};
    }
    // A save that finds no file has no lock to wait for: where another creates the file first,
    // it plans again from what that one wrote.
    constexpr int Attempts = 3;
    for (int attempt = 1;; ++attempt) {
        bool createdByAnother = false;
        ProfileWriteResult result = SaveEntries(section, trimmed, path, calls, createdByAnother);
        if (result || !createdByAnother || attempt == Attempts) {
            return result;
        }
    }
}
