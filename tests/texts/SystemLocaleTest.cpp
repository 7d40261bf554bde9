/*
 * Checks how a locale name or the environment yields a language, and how the working directory
 * yields the path of the pack read and written there. The locale tests pass names in directly or
 * go through a fixture that starts with the three variables cleared. The directory tests enter a
 * temporary folder through a WorkingDirectory declared after its TempFolder, so the earlier
 * directory is back before the folder is removed.
 */
#include "texts/SystemLocale.h"

#include "encoding/PathCodec.h"
#include "tests/texts/TempFolder.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(SystemLocale, LocaleNamesGiveTheirPrimaryLanguage) {
    struct Case {
        const char* name;
        LANGID primary;
    };
    // Only the language code in front of "_", "." or "@" counts, in either case. "kok_IN" catches
    // a match on the first two letters alone: it starts with "ko" but has to stay neutral.
    const Case cases[] = {
        {"ko", LANG_KOREAN},           {"ko_KR.UTF-8", LANG_KOREAN}, {"KO_kr", LANG_KOREAN},
        {"en_US.UTF-8", LANG_ENGLISH}, {"en", LANG_ENGLISH},         {"de_DE@euro", 0x07},
        {"ja_JP.eucJP", 0x11},         {"C", LANG_NEUTRAL},          {"C.UTF-8", LANG_NEUTRAL},
        {"POSIX", LANG_NEUTRAL},       {"", LANG_NEUTRAL},           {"kok_IN", LANG_NEUTRAL},
        {"k", LANG_NEUTRAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PRIMARYLANGID(LanguageIdFromLocaleName(c.name)), c.primary);
    }
    // Here the whole identifier is checked, not just its low ten bits: sublanguage 1 shifted up by
    // ten is 0x0400, and Korean adds 0x12.
    EXPECT_EQ(LanguageIdFromLocaleName("ko_KR.UTF-8"), 0x0412);
}

// Sets or clears the three locale variables for one test and restores them after it.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, since the pointer from getenv need not survive
            // a change to the environment. An unset variable is kept as nullopt, apart from one
            // set to an empty string.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        // SetUp pushed the values in the order of Names, so saved[i] belongs to Names[i].
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (saved[i]) {
                ::setenv(Names[i], saved[i]->c_str(), 1);
            } else {
                ::unsetenv(Names[i]);
            }
        }
    }

    static constexpr std::array<const char*, 3> Names{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

// The toolkit's translations are chosen by the same name.
TEST_F(LocaleEnvironment, FirstSetVariableWins) {
    // The variables are set from the lowest rank up and the lower ones stay set, so each new
    // answer shows the higher one winning: LANG gives Korean, LC_MESSAGES English, LC_ALL Korean
    // again.
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_NEUTRAL);
    EXPECT_EQ(MessagesLocaleName(), "");
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_KOREAN);
    EXPECT_EQ(MessagesLocaleName(), "ko_KR.UTF-8");
    ::setenv("LC_MESSAGES", "en_GB.UTF-8", 1);
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_ENGLISH);
    ::setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_ENGLISH);
    EXPECT_EQ(MessagesLocaleName(), "en_GB.UTF-8");
    ::setenv("LC_ALL", "ko", 1);
    EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_KOREAN);
    EXPECT_EQ(MessagesLocaleName(), "ko");
}

TEST(CurrentDirectory, LongPathsAreWholeAndThePackPathUsesSlash) {
    TempFolder folder;
    std::filesystem::path deep = folder.Path();
    const std::string part(60, 'd');
    // Each level adds 62 UTF-16 units: a separator, 60 letters and one syllable. Six levels add
    // 372, well past 259, while each name takes only 63 bytes.
    for (int i = 0; i < 6; ++i) {
        deep /= part + "\xED\x95\x9C"; // 한
    }
    std::filesystem::create_directories(deep);
    ASSERT_GT(deep.u16string().size(), 259u);
    const WorkingDirectory inside(deep);
    EXPECT_EQ(GetCurrentDirectoryW(), deep.u16string());
    EXPECT_EQ(LanguagePackPath(GetCurrentDirectoryW()), deep.u16string() + u"/VelkZobrel.ini");
    // A directory that already ends in a slash gets no second one.
    EXPECT_EQ(LanguagePackPath(u"/"), u"/VelkZobrel.ini");
    EXPECT_EQ(LanguagePackPath(u"/a/"), u"/a/VelkZobrel.ini");
}

// Folder names are bytes: one that is not UTF-8 still holds the pack read and written there.
TEST(CurrentDirectory, AFolderNameThatIsNotUtf8NamesTheSameFolder) {
    TempFolder folder;
    // E9 opens a three-byte sequence that "-" cuts short, ED B2 80 would encode the surrogate
    // U+DC80, and FF occurs in no UTF-8 sequence.
    const std::string name = "caf\xE9-\xED\xB2\x80-\xFF";
    const auto inside = folder.File(name);
    std::filesystem::create_directory(inside);
    WriteBytes(inside / "VelkZobrel.ini", "[VelkZobrel]\r\nSTART=Los\r\n");
    const WorkingDirectory there(inside);

    const std::u16string directory = GetCurrentDirectoryW();
    EXPECT_EQ(texts::EncodePath(directory), inside.string());
    // LoadTextTable is given no path, so this value can only come from the pack in the working
    // directory.
    EXPECT_EQ(LoadTextTable(LANG_ENGLISH)[TextId::Start], u"Los");
    ASSERT_TRUE(
        WritePrivateProfileStringW(u"VelkZobrel", u"START", u"Go", LanguagePackPath(directory)));
    EXPECT_EQ(ReadBytes(inside / "VelkZobrel.ini"), "[VelkZobrel]\r\nSTART=Go\r\n");

    // A failure names the folder readably.
    std::filesystem::create_directory(inside / "in the way");
    // A folder stands where the pack would be, so the write has to fail; the reason then spells
    // each undecodable byte as \x and two hex digits.
    const ProfileWriteResult refused =
        WritePrivateProfileStringW(u"VelkZobrel", u"START", u"Go", directory + u"/in the way");
    EXPECT_NE(refused.reason.find(u"caf\\xE9-\\xED\\xB2\\x80-\\xFF/in the way"),
              std::u16string::npos);
}

// A process may stay in a directory that has been removed, but the system can no longer name it,
// and the result is then an empty string.
TEST(CurrentDirectory, RemovedDirectoryGivesNothing) {
    TempFolder folder;
    const auto gone = folder.File("gone");
    std::filesystem::create_directory(gone);
    const WorkingDirectory inside(gone);
    std::filesystem::remove(gone);
    EXPECT_EQ(GetCurrentDirectoryW(), u"");
}

} // namespace
