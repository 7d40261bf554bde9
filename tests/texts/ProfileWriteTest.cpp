#include "tests/texts/TempFolder.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// Builds the test name suffix from a label, since GoogleTest accepts only letters, digits and
// underscores there: "new file" becomes "new_file". Names within a suite must also be unique, so
// two labels must not differ in punctuation alone.
std::string Name(const char* label) {
    std::string name;
    for (const char* c = label; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// One write and the exact bytes expected from it. The strings are std::string rather than C
// strings so that a case can hold NUL bytes.
struct WriteCase {
    const char* label;
    std::optional<std::string> before; // no file at all when empty
    std::u16string section;
    std::u16string key;
    std::u16string value;
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    TempFolder folder;
};

TEST_P(ProfileWrite, ChangesOnlyTheKeyLine) {
    const WriteCase& c = GetParam();
    const auto file = folder.File("pack.ini");
    // An empty string still creates a file of zero bytes; only nullopt leaves the path without a
    // file. The two cases take different ways into the writer and are listed separately below.
    if (c.before) {
        WriteBytes(file, *c.before);
    }
    const ProfileWriteResult result =
        WritePrivateProfileStringW(c.section, c.key, c.value, U16(file));
    // The reason is UTF-16, which the test log cannot print, so it goes through a path to become a
    // narrow string.
    ASSERT_TRUE(result) << std::filesystem::path(result.reason).string();
    EXPECT_TRUE(result.reason.empty());
    EXPECT_EQ(ReadBytes(file), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"new file", std::nullopt, u"VelkZobrel", u"START", u"Go",
                  "[VelkZobrel]\r\nSTART=Go\r\n"},
        WriteCase{"new file keeps Korean as UTF-8", std::nullopt, u"S", u"K", u"시작",
                  "[S]\r\nK=\xEC\x8B\x9C\xEC\x9E\x91\r\n"},
        WriteCase{"empty file", "", u"S", u"K", u"1", "[S]\r\nK=1\r\n"},
        WriteCase{"section appended", "[T]\r\nA=1\r\n", u"S", u"K", u"1",
                  "[T]\r\nA=1\r\n[S]\r\nK=1\r\n"},
        WriteCase{"section appended after a last line without end", "[T]\nA=1", u"S", u"K", u"1",
                  "[T]\nA=1\n[S]\nK=1\n"},
        WriteCase{"key replaced", "[S]\r\nK=old\r\nJ=2\r\n", u"S", u"K", u"new",
                  "[S]\r\nK=new\r\nJ=2\r\n"},
        WriteCase{"key replaced keeps its LF and its spelling", "[S]\nA=1\n  k = old \nJ=2\n", u"S",
                  u"K", u"new", "[S]\nA=1\n  k =new\nJ=2\n"},
        WriteCase{"all after the first = replaced", "[VelkZobrel]\nzobrel = Old\n", u"VelkZobrel",
                  u"ZOBREL", u"New", "[VelkZobrel]\nzobrel =New\n"},
        WriteCase{"value holding = replaced whole", "[S]\nK = a=b ; c\r\n", u"S", u"K", u" x ",
                  "[S]\nK = x \r\n"},
        WriteCase{"last key replaced without line end", "[S]\nK=old", u"S", u"K", u"new",
                  "[S]\nK=new"},
        WriteCase{"key added at the end of its section",
                  "[S]\r\nA=1\r\n\r\n; next\r\n[T]\r\nK=9\r\n", u"S", u"K", u"1",
                  "[S]\r\nA=1\r\n\r\n; next\r\nK=1\r\n[T]\r\nK=9\r\n"},
        WriteCase{"key added before blank lines", "[S]\r\nA=1\r\n\r\n\r\n[T]\r\n", u"S", u"K", u"1",
                  "[S]\r\nA=1\r\nK=1\r\n\r\n\r\n[T]\r\n"},
        WriteCase{"key added to the last section without line end", "[S]\nA=1", u"S", u"K", u"1",
                  "[S]\nA=1\nK=1\n"},
        WriteCase{"key added right after a bare section line", "[S]\n[T]\n", u"S", u"K", u"1",
                  "[S]\nK=1\n[T]\n"},
        WriteCase{"names matched without case", "[velkzobrel]\nZobrel=old\n", u"VelkZobrel",
                  u"ZOBREL", u"new", "[velkzobrel]\nZobrel=new\n"},
        WriteCase{"first of duplicate keys replaced", "[S]\nK=1\nK=2\n", u"S", u"K", u"3",
                  "[S]\nK=3\nK=2\n"},
        WriteCase{"first of duplicate sections used", "[S]\nA=1\n[S]\nK=2\n", u"S", u"K", u"3",
                  "[S]\nA=1\nK=3\n[S]\nK=2\n"},
        WriteCase{"comment line never replaced", "[S]\n;K=1\n", u"S", u"K", u"2",
                  "[S]\n;K=1\nK=2\n"},
        WriteCase{"value written unchanged", "[S]\n", u"S", u"K", u"  \"a\" ; =b  ",
                  "[S]\nK=  \"a\" ; =b  \n"},
        WriteCase{"names trimmed", "", u" S ", u"\tK ", u"1", "[S]\r\nK=1\r\n"},
        WriteCase{"new key after CR only lines", "[S]\rA=1", u"S", u"K", u"1", "[S]\rA=1\rK=1\r"},
        WriteCase{"new key follows the first line's end", "[S]\nA=1\r\n", u"S", u"K", u"1",
                  "[S]\nA=1\r\nK=1\n"},
        WriteCase{"new key before a blank LF line in a CR file", "[S]\rA=1\n\n[T]\n", u"S", u"K",
                  u"1", "[S]\rA=1\nK=1\r\n\n[T]\n"},
        WriteCase{"UTF-16 LF lines", Utf16Le(u"[T]\nA=1\n"), u"S", u"K", u"1",
                  Utf16Le(u"[T]\nA=1\n[S]\nK=1\n")},
        WriteCase{"CR only lines", "[S]\rA=1\rK=old\rB=2", u"S", u"K", u"new",
                  "[S]\rA=1\rK=new\rB=2"},
        WriteCase{"invalid UTF-8 elsewhere kept", "\xFF\xC0[T]\nA=\xE2\x82\n[S]\nK=1\n", u"S", u"K",
                  u"2", "\xFF\xC0[T]\nA=\xE2\x82\n[S]\nK=2\n"},
        WriteCase{"NUL bytes kept", "[T]\nA=\0\0\n[S]\nK=1\n"s, u"S", u"K", u"2",
                  "[T]\nA=\0\0\n[S]\nK=2\n"s},
        WriteCase{"UTF-8 signature kept", "\xEF\xBB\xBF[S]\r\nK=1\r\n", u"S", u"K", u"시작",
                  "\xEF\xBB\xBF[S]\r\nK=\xEC\x8B\x9C\xEC\x9E\x91\r\n"},
        WriteCase{"UTF-16 stays UTF-16", Utf16Le(u"[S]\r\nK=old\r\n"), u"S", u"K", u"시작",
                  Utf16Le(u"[S]\r\nK=시작\r\n")},
        WriteCase{"UTF-16 units holding line end bytes kept",
                  Utf16Le(u"[T]\r\nX=\u0A0D\u5B0A\r\n[S]\r\nK = old\r\n"), u"S", u"K", u"시작",
                  Utf16Le(u"[T]\r\nX=\u0A0D\u5B0A\r\n[S]\r\nK =시작\r\n")},
        WriteCase{"UTF-16 section appended", Utf16Le(u"[T]\r\nA=1"), u"S", u"K", u"1",
                  Utf16Le(u"[T]\r\nA=1\r\n[S]\r\nK=1\r\n")},
        WriteCase{"UTF-16 signature alone", "\xFF\xFE", u"S", u"K", u"1",
                  Utf16Le(u"[S]\r\nK=1\r\n")},
        WriteCase{"UTF-16 odd byte stays last", Utf16Le(u"[T]\r\n") + "x", u"S", u"K", u"1",
                  Utf16Le(u"[T]\r\n[S]\r\nK=1\r\n") + "x"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return Name(info.param.label); });

class ProfileWriteFile : public ::testing::Test {
protected:
    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it: members are built in order of
    // declaration.
    std::filesystem::path file = folder.File("pack.ini");
};

struct RefusedCase {
    const char* label;
    std::u16string section;
    std::u16string key;
    std::u16string value;
};

TEST_F(ProfileWriteFile, RefusesWhatDoesNotFitOnALineAndKeepsTheFile) {
    const std::string before = "[S]\nK=1\n";
    WriteBytes(file, before);
    // Each entry would be read back as something else if it were written. Key "a=b" would come
    // back as key "a", ";K" as a comment, "[K" as a section line, and a line end in a value would
    // start a second line. The section " " counts as empty because names are trimmed.
    const RefusedCase cases[] = {
        {"empty section", u" ", u"K", u"v"},      {"section with ]", u"a]b", u"K", u"v"},
        {"section with LF", u"a\nb", u"K", u"v"}, {"empty key", u"S", u"", u"v"},
        {"key with =", u"S", u"a=b", u"v"},       {"key starting ;", u"S", u";K", u"v"},
        {"key starting [", u"S", u"[K", u"v"},    {"key with CR", u"S", u"K\r", u"v"},
        {"value with LF", u"S", u"K", u"a\nb"},   {"value with CR", u"S", u"K", u"a\rb"},
    };
    // The cases share one file without rewriting it, which works because a refused write must
    // leave it as it was.
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ProfileWriteResult result =
            WritePrivateProfileStringW(c.section, c.key, c.value, U16(file));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(ReadBytes(file), before);
    }
}

TEST_F(ProfileWriteFile, FailuresSayWhyAndCreateNothing) {
    const auto missingFolder = folder.File("missing") / "pack.ini";
    ProfileWriteResult result = WritePrivateProfileStringW(u"S", u"K", u"v", U16(missingFolder));
    EXPECT_FALSE(result);
    // The reason has to name the full path, so that a user can tell which file was meant.
    EXPECT_NE(result.reason.find(U16(missingFolder)), std::u16string::npos);
    EXPECT_FALSE(std::filesystem::exists(missingFolder.parent_path()));

    // A folder now stands where the file should be. It must survive, and it must stay empty, so no
    // temporary file may be left inside it.
    std::filesystem::create_directory(file);
    result = WritePrivateProfileStringW(u"S", u"K", u"v", U16(file));
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.find(u"folder"), std::u16string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(std::filesystem::is_empty(file));

    result = WritePrivateProfileStringW(u"S", u"K", u"v", u"");
    EXPECT_FALSE(result);
}

TEST_F(ProfileWriteFile, ReadOnlyFileIsNotReplaced) {
    const std::string before = "[S]\nK=1\n";
    WriteBytes(file, before);
    // Replacing a file by renaming needs write permission on its folder, not on the file itself.
    // The system alone would therefore let the replacement through, and the refusal has to come
    // from the writer.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // Permission bits do not stop root, so the refusal could not be seen there. Asking access()
    // tests the actual effect instead of comparing user ids.
    if (::access(file.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as root: a read-only file is still writable";
    }
    const ProfileWriteResult result = WritePrivateProfileStringW(u"S", u"K", u"2", U16(file));
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.find(u"read-only"), std::u16string::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(ProfileWriteFile, ReadOnlyFolderKeepsTheOldFile) {
    const std::string before = "[S]\nK=1\n";
    WriteBytes(file, before);
    // Without write permission no new entry can be created in the folder, while the execute bit
    // still lets the existing file be opened by its path. The file itself stays writable, so only
    // the folder can cause the failure.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    if (::access(folder.Path().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running as root: a read-only folder is still writable";
    }
    const ProfileWriteResult result = WritePrivateProfileStringW(u"S", u"K", u"2", U16(file));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.empty());
    // The flag tells this failure apart from the others without searching the text of the reason.
    EXPECT_TRUE(result.folderReadOnly);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(ProfileWriteFile, SymbolicLinkIsFollowedAndKept) {
    const auto target = folder.File("real.ini");
    WriteBytes(target, "[S]\nK=1\n");
    // The relative target is resolved from the folder that holds the link, not from the working
    // directory of the test.
    std::filesystem::create_symlink("real.ini", file);
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"2", U16(file)));
    // A rename onto the link's own path would turn the link into a plain file and leave real.ini
    // with the old value. This check and the next one catch both halves of that mistake.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadBytes(target), "[S]\nK=2\n");

    // A link that points nowhere is not followed into a new file.
    const auto dangling = folder.File("dangling.ini");
    std::filesystem::create_symlink("created.ini", dangling);
    const ProfileWriteResult result = WritePrivateProfileStringW(u"S", u"K", u"3", U16(dangling));
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.find(u"does not exist"), std::u16string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_FALSE(std::filesystem::exists(folder.File("created.ini")));
}

TEST_F(ProfileWriteFile, PermissionsAreKeptAndNoTemporaryIsLeft) {
    WriteBytes(file, "[S]\nK=1\n");
    // Mode 0640 is set explicitly so that the result does not depend on the umask. A replacement
    // file starts with permissions of its own, so they must be carried over from the old file.
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    std::filesystem::permissions(file, mode);
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"2", U16(file)));
    EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
    // Only pack.ini may remain; a second entry would be a temporary file that was not renamed or
    // removed.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ProfileWriteFile, TheFileIsReplacedNotRewrittenInPlace) {
    // A reader holding the old file open still sees the old content: the save went to a new file.
    WriteBytes(file, "[S]\nK=1\n");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"2", U16(file)));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The old file still exists while the new one is being written beside it, so the two cannot
    // share an inode number. Equal numbers would mean that the file was rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
}

// Whatever the writer stores, the reader gives back: the value without its surrounding blanks
// and one pair of quotes, cut to 259 characters.
std::u16string AsRead(std::u16string value) {
    // The end is trimmed first, so a value of blanks alone is already empty here and the search
    // for its beginning stops at once.
    while (!value.empty() && (value.back() == u' ' || value.back() == u'\t')) {
        value.pop_back();
    }
    std::size_t begin = 0;
    while (begin < value.size() && (value[begin] == u' ' || value[begin] == u'\t')) {
        ++begin;
    }
    value.erase(0, begin);
    // Only a matching pair is removed, and only once. A lone quote has size 1 and stays, as does a
    // value that starts with one kind of quote and ends with the other.
    if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
        value = value.substr(1, value.size() - 2);
    }
    // The cut comes after the quotes are gone, so they do not use up any of the 259 characters.
    // The 300 letters in the test below come back as 259.
    return value.substr(0, 259);
}

TEST_F(ProfileWriteFile, RoundTripsInBothEncodings) {
    const std::u16string values[] = {
        u"Go",
        u"시작하기",
        u"  spaced  ",
        u"\"quoted\"",
        u"'single'",
        u"a=b;c[d]",
        u"100% %d",
        std::u16string(300, u'v'),
        u"\U0001F600 emoji",
        u"\tTab\t",
    };
    // The starts are an empty file, a UTF-16 signature alone, and a UTF-8 signature followed by a
    // comment. The file is not reset between values: the first value adds the section and both
    // keys, and later ones replace them.
    for (const std::string& start : {""s, "\xFF\xFE"s, "\xEF\xBB\xBF; kept\n"s}) {
        WriteBytes(file, start);
        for (const std::u16string& value : values) {
            SCOPED_TRACE(std::filesystem::path(value).string());
            ASSERT_TRUE(WritePrivateProfileStringW(u"VelkZobrel", u"START", value, U16(file)));
            // NEXT is written before START is read, so the read also shows that the second write
            // did not damage the first key.
            ASSERT_TRUE(WritePrivateProfileStringW(u"VelkZobrel", u"NEXT", value, U16(file)));
            EXPECT_EQ(GetPrivateProfileStringW(u"VelkZobrel", u"START", u"", 260, U16(file)),
                      AsRead(value));
            EXPECT_EQ(GetPrivateProfileStringW(u"VelkZobrel", u"NEXT", u"", 260, U16(file)),
                      AsRead(value));
        }
        // The signature, and the comment in the third start, must still be at the front after all
        // the writes.
        EXPECT_EQ(ReadBytes(file).substr(0, start.size()), start);
    }
}

TEST_F(ProfileWriteFile, RandomFilesKeepEveryUntouchedByte) {
    // Whatever the file holds, a write either fails or leaves a file whose text outside the
    // changed part is the old one, and in which the key then reads back.
    std::mt19937 random(77);
    std::uniform_int_distribution<int> pick(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(static_cast<std::size_t>(pick(random)), '\0');
        for (char& b : bytes) {
            // The literal has 14 characters, and index 14 is its terminating NUL, so % 15 also
            // puts NUL bytes into the files. The alphabet favours characters that shape lines and
            // broken UTF-8. It has neither FE nor EF, so no file can start with a signature.
            b = "[]=;\r\n \tSKA\xFF\xC3\x80"[pick(random) % 15];
        }
        WriteBytes(file, bytes);
        ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"value", U16(file)));
        EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"", 260, U16(file)), u"value");
        const std::string after = ReadBytes(file);
        // The old bytes form a prefix and a suffix of the new file around the changed part.
        std::size_t prefix = 0;
        while (prefix < bytes.size() && prefix < after.size() && bytes[prefix] == after[prefix]) {
            ++prefix;
        }
        // The suffix may only use bytes that the prefix has not claimed, otherwise the subtraction
        // for the removed part would wrap around. With "[S]\nK=1\n" turned into "[S]\nK=value\n",
        // the prefix is 6, the suffix 1 and the removed text "1". For a line that was only
        // inserted, the removed text is empty.
        std::size_t suffix = 0;
        while (suffix < bytes.size() - prefix && suffix < after.size() - prefix &&
               bytes[bytes.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
            ++suffix;
        }
        const std::string removed = bytes.substr(prefix, bytes.size() - prefix - suffix);
        // At most one old line is replaced: it never holds a line end of the old text.
        EXPECT_EQ(removed.find_first_of("\r\n"), std::string::npos) << round;
    }
}

} // namespace
