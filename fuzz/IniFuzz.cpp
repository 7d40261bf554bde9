// Feeds arbitrary pack files to the INI reader and writer, and to the reference that applies the
// rules to the decoded lines of the whole pack: both must read the same values and save the same
// bytes. Input: one byte choosing the section and key, one byte giving the length in bytes of the
// value that follows (below 128 the byte itself, above it in steps of four up to 636, past the
// 259-character limit), then the file's bytes. Every file lives in a private temporary folder,
// removed at exit.
#include "encoding/TextCodec.h"
#include "tests/texts/ReferenceProfile.h"
#include "texts/ProfileString.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::string ReadAll(const std::filesystem::path& file) {
    std::string bytes;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        std::array<char, 4096> chunk{};
        std::size_t count = 0;
        while ((count = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
            bytes.append(chunk.data(), count);
        }
        std::fclose(in);
    }
    return bytes;
}

void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    Require(out != nullptr, "temporary file can be written");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// What the reader makes of a stored value: no surrounding blanks, one pair of quotes less.
std::u16string AsRead(std::u16string_view value, bool utf8File) {
    std::u16string text(texts::TrimBlanks(value));
    if (text.size() >= 2 && (text[0] == u'"' || text[0] == u'\'') && text.back() == text[0]) {
        text = text.substr(1, text.size() - 2);
    }
    if (utf8File) {
        text = texts::DecodeUtf8(texts::EncodeUtf8(text)); // unpaired surrogates become U+FFFD
    }
    return std::u16string(texts::CutText(text, 259));
}

// The file's text as code units: UTF-16 units after the byte order mark (a last odd byte as one
// unit of its own), or the bytes themselves.
std::u16string AsUnits(std::string_view bytes, bool utf16) {
    std::u16string units;
    if (!utf16) {
        for (const char byte : bytes) {
            units.push_back(static_cast<unsigned char>(byte));
        }
        return units;
    }
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    if (i < bytes.size()) {
        units.push_back(static_cast<char16_t>(0xD800 | static_cast<unsigned char>(bytes[i])));
    }
    return units;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every save syncs to disk: in memory, that costs nothing and the fuzzer keeps its pace.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zobrel-ini-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "temporary folder can be made");
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    constexpr std::array<std::u16string_view, 3> Sections{u"VelkZobrel", u"S", u"velkzobrel"};
    constexpr std::array<std::u16string_view, 4> Keys{u"START", u"K", u"Zobrel", u"ZOBREL"};
    const std::u16string_view section = Sections[data[0] % Sections.size()];
    const std::u16string_view key = Keys[(data[0] / Sections.size()) % Keys.size()];
    const std::size_t lengthByte = data[1];
    const std::size_t valueSize =
        std::min(lengthByte < 128 ? lengthByte : 128 + 4 * (lengthByte - 128), size - 2);
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::u16string value = texts::DecodeUtf8(input.substr(0, valueSize));
    const std::string_view fileBytes = input.substr(valueSize);

    const std::filesystem::path file = Folder() / "pack.ini";
    const std::u16string path = file.u16string();
    WriteAll(file, fileBytes);

    for (const std::u16string_view asked : Keys) {
        const std::u16string text = GetPrivateProfileStringW(section, asked, u"d", 260, path);
        Require(text.size() <= 259, "a value is at most 259 characters");
    }
    Require(GetPrivateProfileStringW(section, key, u"d", 5, path).size() <= 4, "capacity holds");
    for (const std::size_t capacity : {std::size_t{260}, std::size_t{3}}) {
        Require(ReadProfileStrings(section, Keys, capacity, path) ==
                    reference::ReadProfileStrings(section, Keys, capacity, path),
                "the values read are the reference's");
    }

    const bool oneLine = value.find_first_of(u"\r\n") == std::u16string::npos;
    const ProfileEntry written{key, value};
    const std::optional<std::string> expected =
        oneLine ? reference::SavedBytes(section, std::span(&written, 1), path) : std::nullopt;
    const ProfileWriteResult result = WritePrivateProfileStringW(section, key, value, path);
    const std::string after = ReadAll(file);
    Require(bool(result) == oneLine, "a one-line value is always stored");
    Require(!result || after == (expected ? std::string_view(*expected) : fileBytes),
            "the saved bytes are the reference's");
    if (!result) {
        Require(after == fileBytes, "a refused write leaves the file");
        return 0;
    }
    const bool utf16 = fileBytes.size() >= 2 && fileBytes.substr(0, 2) == "\xFF\xFE";
    const std::u16string stored = GetPrivateProfileStringW(section, key, u"", 260, path);
    // A value that already read so leaves the file as it was.
    const bool untouched = after == fileBytes && stored == texts::CutText(value, 259);
    Require(stored == AsRead(value, !utf16) || untouched, "the stored value reads back");

    // The old text surrounds the change, and only one old line's text was replaced. Compared as
    // text: in UTF-16 the bytes 0D and 0A also occur inside other characters.
    const std::u16string oldText = AsUnits(fileBytes, utf16);
    const std::u16string newText = AsUnits(after, utf16);
    std::size_t prefix = 0;
    while (prefix < oldText.size() && prefix < newText.size() &&
           oldText[prefix] == newText[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < oldText.size() - prefix && suffix < newText.size() - prefix &&
           oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::u16string_view removed =
        std::u16string_view(oldText).substr(prefix, oldText.size() - prefix - suffix);
    Require(removed.find_first_of(u"\r\n") == std::u16string_view::npos, "no old line end is lost");

    // The same entries saved at once give the bytes that one write per entry gives.
    const std::u16string second = texts::DecodeUtf8(input.substr(0, valueSize / 2));
    const std::array<ProfileEntry, 3> entries{
        ProfileEntry{key, value}, ProfileEntry{u"NEXT", second}, ProfileEntry{u"zobrel", second}};
    if (oneLine && second.find_first_of(u"\r\n") == std::u16string::npos) {
        WriteAll(file, fileBytes);
        for (const ProfileEntry& entry : entries) {
            Require(bool(WritePrivateProfileStringW(section, entry.key, entry.value, path)),
                    "each entry is stored");
        }
        const std::string oneByOne = ReadAll(file);
        WriteAll(file, fileBytes);
        Require(bool(WriteProfileStrings(section, entries, path)), "the entries are stored");
        Require(ReadAll(file) == oneByOne, "one save gives the bytes of one write per entry");
    }
    return 0;
}
