#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    [[nodiscard]] std::filesystem::path File(std::string_view name) const { return path / name; }

private:
    std::filesystem::path path;
};

// The names of the entries of a folder.
std::set<std::string> FolderNames(const std::filesystem::path& folder);
// A failure reason as UTF-8, for messages and searches.
std::string ReasonText(std::u16string_view reason);
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::u16string U16(const std::filesystem::path& path);
// The text as UTF-16 little-endian bytes, after the byte order mark FF FE unless told not to.
std::string Utf16Le(std::u16string_view text, bool signature = true);

// Changes the working directory for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& directory);
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory();

private:
    std::filesystem::path previous;
};
