/*
 * Gives tests a disposable folder, a scoped change of working directory and access to the exact
 * bytes of files. The constructors throw when a folder cannot be made or entered, while the
 * destructors ignore filesystem errors, because an exception leaving a destructor ends the
 * program.
 */
#include "tests/texts/TempFolder.h"

#include "encoding/TextCodec.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zobrel-texts-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so afterwards pattern holds the name of the
    // folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Restore write permission on anything a test made read-only, so it can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are skipped because changing permissions follows them and could reach outside the
        // folder. A directory gets its permissions before increment steps into it; files need
        // none, since removing one depends on the folder that holds it.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    // The walk yields only what lies below path, never path itself.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps CR LF as it is; a file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Utf16Le(std::u16string_view text, bool signature) {
    std::string bytes = signature ? std::string("\xFF\xFE") : std::string();
    // Low byte first: U+D55C becomes 5C D5. A surrogate pair is simply two units in a row.
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::u16string U16(const std::filesystem::path& path) {
    return path.u16string();
}

// The old directory is recorded before the change. If the change throws, the destructor does not
// run and there is nothing to undo.
WorkingDirectory::WorkingDirectory(const std::filesystem::path& directory)
    : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

// The set sorts the names, so comparisons do not depend on the unspecified order of a directory
// listing.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string ReasonText(std::u16string_view reason) {
    return texts::EncodeUtf8(reason);
}
