#include "texts/ProfileString.h"

#include "texts/FileDescriptor.h"
#include "texts/IniScanner.h"
#include "texts/TextCodec.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

using texts::IniLine;
using texts::LineKind;

namespace {

bool HasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

std::u16string Describe(std::u16string_view path, std::u16string_view problem) {
    std::u16string reason = u"Cannot save \"";
    reason += path;
    reason += u"\": ";
    reason += problem;
    return reason;
}

std::u16string ErrorText(int error) {
    return texts::DecodeUtf8(std::strerror(error));
}

ProfileWriteResult Failure(std::u16string_view path, std::u16string_view problem) {
    return {false, Describe(path, problem)};
}

// Where the new text goes: the bytes [begin, end) of the file are replaced by it.
struct Edit {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::u16string text;
};

constexpr std::u16string_view LineEnd = u"\r\n";

struct EditPlan {
    Edit edit;
    texts::PackEncoding encoding = texts::PackEncoding::Utf8;
    int readError = 0;
};

EditPlan PlanEdit(const texts::FileDescriptor& file, std::u16string_view section,
                  std::u16string_view key, std::u16string_view value) {
    std::u16string keyLine(key);
    keyLine += u'=';
    keyLine += value;

    bool inSection = false;
    bool sectionFound = false;
    std::optional<IniLine> keyFound;
    std::uint64_t sectionTail = 0; // after the section's last non-blank line
    bool sectionTailHasLineEnd = true;
    const texts::ScanLimits limits{std::max(section.size(), key.size()) + 1, 0};
    const texts::ScanSummary summary = ScanIniFile(file, limits, [&](const IniLine& line) {
        if (line.kind == LineKind::Section) {
            if (inSection) {
                return false; // the section ends here
            }
            inSection = sectionFound = line.NameIs(section);
        } else if (inSection && line.kind == LineKind::Key && line.NameIs(key)) {
            keyFound = line;
            return false;
        }
        if (inSection && !line.blank) {
            sectionTail = line.end;
            sectionTailHasLineEnd = line.HasLineEnd();
        }
        return true;
    });

    EditPlan plan;
    plan.encoding = summary.encoding;
    plan.readError = summary.readError;
    if (keyFound) {
        plan.edit = {keyFound->begin, keyFound->contentEnd, keyLine};
        return plan;
    }
    if (sectionFound) {
        std::u16string text(sectionTailHasLineEnd ? u"" : LineEnd);
        text += keyLine;
        text += LineEnd;
        plan.edit = {sectionTail, sectionTail, text};
        return plan;
    }
    // A new section at the end of the text, after a line end of its own if the file lacks one.
    std::u16string text;
    if (summary.textEnd > summary.signatureSize && !summary.endsWithLineEnd) {
        text += LineEnd;
    }
    text += u'[';
    text += section;
    text += u']';
    text += LineEnd;
    text += keyLine;
    text += LineEnd;
    plan.edit = {summary.textEnd, summary.textEnd, text};
    return plan;
}

// Copies the bytes [from, to) of the file, or to its end when `to` is empty, into the save.
bool CopyRange(const texts::FileDescriptor& file, std::uint64_t from,
               std::optional<std::uint64_t> to, QSaveFile& save, int& error) {
    if (::lseek(file.Get(), static_cast<off_t>(from), SEEK_SET) < 0) {
        error = errno;
        return false;
    }
    std::array<char, std::size_t{64} * 1024> chunk; // filled by reads before use
    std::uint64_t left = to ? *to - from : 0;
    while (!to || left > 0) {
        const std::size_t want =
            to ? static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()))
               : chunk.size();
        const long count = file.Read(chunk.data(), want);
        if (count < 0) {
            error = errno;
            return false;
        }
        if (count == 0) {
            // The file shrank under us: what it held is no longer known.
            if (to) {
                error = EIO;
                return false;
            }
            return true;
        }
        if (save.write(chunk.data(), count) != count) {
            return false;
        }
        left -= static_cast<std::uint64_t>(count);
    }
    return true;
}

std::u16string ToU16(const QString& text) {
    return text.toStdU16String();
}

} // namespace

std::u16string GetPrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                        std::u16string_view defaultValue, std::size_t capacity,
                                        std::u16string_view path) {
    if (capacity == 0) {
        return {};
    }
    capacity = std::min(capacity, MaxProfileCapacity);
    const std::size_t room = capacity - 1;
    std::u16string_view wantedSection = texts::TrimBlanks(section);
    std::u16string_view wantedKey = texts::TrimBlanks(key);
    std::optional<std::u16string> found;
    if (!wantedSection.empty() && !wantedKey.empty() && !path.empty()) {
        texts::OpenedFile opened = texts::OpenRegularFileForReading(texts::EncodeUtf8(path));
        if (opened.result == texts::OpenResult::Opened) {
            bool inSection = false;
            const texts::ScanLimits limits{std::max(wantedSection.size(), wantedKey.size()) + 1,
                                           room + 2};
            ScanIniFile(opened.file, limits, [&](const IniLine& line) {
                if (line.kind == LineKind::Section) {
                    if (inSection) {
                        return false;
                    }
                    inSection = line.NameIs(wantedSection);
                    return true;
                }
                if (inSection && line.kind == LineKind::Key && line.NameIs(wantedKey)) {
                    found = line.ValueText(room);
                    return false;
                }
                return true;
            });
        }
    }
    if (found) {
        return std::move(*found);
    }
    return std::u16string(texts::CutText(texts::TrimTrailingBlanks(defaultValue), room));
}

ProfileWriteResult WritePrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                              std::u16string_view value, std::u16string_view path) {
    section = texts::TrimBlanks(section);
    key = texts::TrimBlanks(key);
    if (path.empty()) {
        return Failure(path, u"no file name was given.");
    }
    if (section.empty() || HasLineBreak(section) ||
        section.find(u']') != std::u16string_view::npos) {
        return Failure(path, u"the section name is empty or does not fit on one line.");
    }
    if (key.empty() || HasLineBreak(key) || key.find(u'=') != std::u16string_view::npos ||
        key.front() == u';' || key.front() == u'[') {
        return Failure(path, u"the key name is empty or not a valid key.");
    }
    if (HasLineBreak(value)) {
        return Failure(path, u"the value holds a line break; a value is one line of text.");
    }

    const std::string fileName = texts::EncodeUtf8(path);
    texts::OpenedFile opened = texts::OpenRegularFileForReading(fileName);
    EditPlan plan;
    switch (opened.result) {
    case texts::OpenResult::Opened:
        // The replace would succeed on a read-only file; its protection is honoured instead.
        if (::access(fileName.c_str(), W_OK) != 0) {
            return Failure(path, u"the file is read-only (" + ErrorText(errno) + u").");
        }
        plan = PlanEdit(opened.file, section, key, value);
        if (plan.readError != 0) {
            return Failure(path, u"the file cannot be read (" + ErrorText(plan.readError) + u").");
        }
        break;
    case texts::OpenResult::Missing:
        plan = {{0, 0,
                 u"[" + std::u16string(section) + u"]\r\n" + std::u16string(key) + u"=" +
                     std::u16string(value) + u"\r\n"},
                texts::PackEncoding::Utf8,
                0};
        break;
    case texts::OpenResult::NotRegularFile:
        return Failure(path, opened.error == EISDIR ? u"a folder of that name is in the way."
                                                    : u"it is not a regular file.");
    case texts::OpenResult::Failed:
        return Failure(path, u"the file cannot be read (" + ErrorText(opened.error) + u").");
    }

    QSaveFile save(QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size())));
    if (!save.open(QIODevice::WriteOnly)) {
        return Failure(path, ToU16(save.errorString()) + u".");
    }
    const std::string bytes = plan.encoding == texts::PackEncoding::Utf16Le
                                  ? texts::EncodeUtf16Le(plan.edit.text)
                                  : texts::EncodeUtf8(plan.edit.text);
    int error = 0;
    bool written = true;
    if (opened.file.IsOpen()) {
        written = CopyRange(opened.file, 0, plan.edit.begin, save, error);
    }
    written = written && save.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size());
    if (written && opened.file.IsOpen()) {
        written = CopyRange(opened.file, plan.edit.end, std::nullopt, save, error);
    }
    if (!written) {
        const std::u16string problem = error != 0
                                           ? u"the file cannot be read (" + ErrorText(error) + u")."
                                           : ToU16(save.errorString()) + u".";
        save.cancelWriting();
        return Failure(path, problem);
    }
    if (!save.commit()) {
        return Failure(path, ToU16(save.errorString()) + u".");
    }
    return {true, {}};
}
