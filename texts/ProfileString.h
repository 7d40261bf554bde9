#pragma once

#include "savefile/FileSystemCalls.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two INI operations through which both programs read and write language packs.
//
// The file format, as read and as written:
// - Lines end with CR LF, LF or a lone CR. A file that begins with FF FE is UTF-16 little-endian;
//   any other file is UTF-8, with or without the signature EF BB BF; bytes that are not valid
//   UTF-8 read as U+FFFD.
// - "[name]" begins a section; text after the "]" is ignored. A line whose first non-blank
//   character is ";" is a comment and never a key. "name=value" is a key line, split at the
//   first "="; a line without "=" is not a key. Blanks (spaces and tabs) around names and values
//   are not part of them, and names match without regard to letter case.
// - Duplicates: the first section of a name is the only one of that name; keys in a later
//   section of the same name are neither found nor changed. In a section, the first line of a
//   key is the one that counts.
// - Section and key names asked for are taken without surrounding blanks.
// - Nothing is cached: every call reads the file as it is at that moment.
// - Paths convert to the system's bytes as encoding/PathCodec.h describes, so a path read from the
//   system names the same file whatever its bytes; messages show them as texts::ReadablePath.

// The value of key in section of the file at path: blanks around it and one pair of enclosing
// quotes (" or ') removed, cut to capacity - 1 characters (a surrogate pair is never split).
// When the file, the section or the key is missing, defaultValue without its trailing blanks,
// cut the same way. Memory stays bounded whatever the file holds: a value is kept only up to
// its capacity, and capacities beyond MaxProfileCapacity count as that.
std::u16string GetPrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                        std::u16string_view defaultValue, std::size_t capacity,
                                        std::u16string_view path);

inline constexpr std::size_t MaxProfileCapacity = 65536;

// The values of several keys of one section, from one reading of the file: for each key, what
// GetPrivateProfileStringW gives for it, or nothing where the file, the section or the key is
// missing.
std::vector<std::optional<std::u16string>>
ReadProfileStrings(std::u16string_view section, std::span<const std::u16string_view> keys,
                   std::size_t capacity, std::u16string_view path);

struct ProfileWriteResult {
    bool succeeded = false;
    std::u16string reason; // for the user, empty when the write succeeded
    // The file's folder takes no new files, so saving elsewhere is the way out.
    bool folderReadOnly = false;
    // The key whose value was refused, if that was the reason.
    std::u16string refusedKey{};
    // Succeeded: the new content is in place, but its folder could not be synced to disk, which
    // the reason says; a crash of the system may still undo the save.
    bool unsynced = false;

    explicit operator bool() const { return succeeded; }
};

// Stores key=value in section of the file at path. The file is created if missing (its folder
// must exist) as UTF-8 without signature; an existing file keeps its encoding and signature.
// A key already in the section keeps its line, its spelling and everything before its first
// "="; all after that "=" becomes the value. A new key goes after the last non-blank line of the
// section; a new section goes at the end of the file. New lines end as the file's first line
// does (CR LF, LF or a lone CR), and with CR LF in a new file or one without a line end. The value
// is stored unchanged. Where the key's value already reads as the value given, the file is not
// written at all. Every byte that the change does not touch is kept exactly. The file is
// replaced atomically through a temporary file beside it, keeping its owner, group, mode, ACLs and
// extended attributes, or not at all, as savefile/AtomicFile.h describes with the links it
// follows, the files it refuses and the turns that saves of one file take. A result that
// succeeded means the new content is in place (its unsynced flag says when the folder could not
// be synced); on failure the file is left as it was and the reason gives the system's own words.
// Names and the value must fit on one line: a section name with "]", a key name with "=" or
// starting with ";" or "[", empty names and line breaks anywhere are refused.
ProfileWriteResult WritePrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                              std::u16string_view value, std::u16string_view path);

struct ProfileEntry {
    std::u16string_view key;
    std::u16string_view value;
};

// Stores the entries in section as that many WritePrivateProfileStringW calls in their order
// would, in one replacement of the file: either all of them are stored or the file is left as
// it was. One refused entry refuses them all.
ProfileWriteResult
WriteProfileStrings(std::u16string_view section, std::span<const ProfileEntry> entries,
                    std::u16string_view path,
                    const texts::FileSystemCalls& calls = texts::RealFileSystemCalls());
