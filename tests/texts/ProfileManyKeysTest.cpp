/*
 * Checks that reading or saving many profile keys in one call gives the same result as one call
 * per key. Each comparison starts both ways from the same file contents and compares the values
 * read or the bytes left, first for chosen packs and then for generated ones. The last tests check
 * what a save must leave alone: a file whose values already read as asked, and a file for which
 * one of the entries is refused.
 */
#include "encoding/TextCodec.h"
#include "tests/texts/TempFolder.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::string_literals;

// The text table as eleven reads, each passing the entry as its default, make it.
TextTable TableFromSingleReads(LANGID language, const std::u16string& path) {
    TextTable table = DefaultTextTable(language);
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        // The first entry is read under the game's title key and not under the first key of the
        // pack list.
        const std::u16string_view key = i == 0 ? GameTitleKey : PackKeys[i];
        std::u16string text = GetPrivateProfileStringW(PackSection, key, table.entries[i],
                                                       ProfileBufferCapacity, path);
        // A key that is present but empty keeps the default text.
        if (!text.empty()) {
            table.entries[i] = std::move(text);
        }
    }
    // The suffixes come after all the reads, because a text from the pack replaces the whole entry
    // and would drop a suffix added earlier.
    table[TextId::Title] += TitleSuffix;
    table[TextId::Score] += ScoreSuffix;
    return table;
}

// The same file written by one call per entry, in order.
std::string SavedOneByOne(const std::filesystem::path& file, std::optional<std::string> before,
                          std::u16string_view section, const std::vector<ProfileEntry>& entries) {
    // Both ways of saving use one path, so each first removes what the other left. With no
    // contents given, the save then starts without a file.
    std::filesystem::remove(file);
    if (before) {
        WriteBytes(file, *before);
    }
    for (const ProfileEntry& entry : entries) {
        EXPECT_TRUE(WritePrivateProfileStringW(section, entry.key, entry.value, U16(file)));
    }
    // The marker keeps a missing file apart from an empty one, which would otherwise both compare
    // as empty text.
    return std::filesystem::exists(file) ? ReadBytes(file) : "(no file)";
}

std::string SavedAtOnce(const std::filesystem::path& file, std::optional<std::string> before,
                        std::u16string_view section, const std::vector<ProfileEntry>& entries) {
    std::filesystem::remove(file);
    if (before) {
        WriteBytes(file, *before);
    }
    // A single call takes all the entries. The rest matches the function above, so a difference in
    // the bytes can come only from the way of saving.
    EXPECT_TRUE(WriteProfileStrings(section, entries, U16(file)));
    return std::filesystem::exists(file) ? ReadBytes(file) : "(no file)";
}

// One pack and the entries to save into it. No value in before means that there is no file, while
// an empty string means an empty file.
struct ManyCase {
    const char* label;
    std::optional<std::string> before;
    std::vector<ProfileEntry> entries;
};

const std::vector<ProfileEntry> AllEleven{
    {u"ZOBREL", u"My Game"}, {u"START", u"Go"},    {u"CANCEL", u"Stop"}, {u"PAUSE", u"Wait"},
    {u"CONTINUE", u"On"},    {u"GRID", u"Lines"},  {u"SOUND", u"Noise"}, {u"SHOWNEXT", u"Peek"},
    {u"SCORE", u"Points"},   {u"NEXT", u"Coming"}, {u"ERROR", u"Oops"},
};

TEST(ProfileManyKeys, OneSaveGivesTheBytesOfOneWritePerKey) {
    // In the case with one key twice, START goes from a to b and back to a, so a save that
    // compares only the last value with the original pack would miss the step between. NEW is not
    // in the pack at first, but its second entry has to find the line that the first one added.
    const ManyCase cases[] = {
        {"new file", std::nullopt, AllEleven},
        {"empty file", "", AllEleven},
        {"other sections, no line end", "[A]\nX=1\n[B]\nY=2", AllEleven},
        {"section without line end", "[VelkZobrel]", AllEleven},
        {"some keys there", "[VelkZobrel]\r\nstart = Old\r\n\r\nscore=\"Points\"\r\n[T]\r\nK=1\r\n",
         AllEleven},
        {"all keys there, some unchanged",
         "[VelkZobrel]\nZOBREL=My Game\nSTART= Go \nCANCEL='Stop'\nPAUSE=x\nCONTINUE=On\n"
         "GRID=Lines\nSOUND=Noise\nSHOWNEXT=Peek\nSCORE=Points\nNEXT=Coming\nERROR=Oops",
         AllEleven},
        {"duplicate sections and keys", "[VelkZobrel]\nSTART=1\nstart=2\n[VelkZobrel]\nNEXT=3\n",
         AllEleven},
        {"one key twice",
         "[VelkZobrel]\nSTART=\"a\"\n",
         {{u"START", u"b"}, {u"start", u"a"}, {u"NEW", u"x"}, {u"new", u"x"}}},
        {"UTF-16", Utf16Le(u"[VelkZobrel]\r\nSTART=시작\r\n[T]\r\n"), AllEleven},
        {"UTF-16 odd byte", Utf16Le(u"[VelkZobrel]\r\nSTART=x") + "z", AllEleven},
        {"UTF-8 signature alone", "\xEF\xBB\xBF", AllEleven},
        {"CR only", "[VelkZobrel]\rSTART=1\r\r; c\r[T]\r", AllEleven},
    };
    TempFolder folder;
    const auto file = folder.File("pack.ini");
    for (const ManyCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The two calls may run in either order, since each sets up the file for itself.
        EXPECT_EQ(SavedAtOnce(file, c.before, PackSection, c.entries),
                  SavedOneByOne(file, c.before, PackSection, c.entries));
    }
}

// Packs put together from the pieces that matter: section lines of the pack's name in any case
// and of others, key lines of the pack's keys in any case with blanks, quotes, invalid bytes
// and long values, comments, blank lines, every kind of line end, and both encodings.
class GeneratedPacks {
public:
    explicit GeneratedPacks(unsigned seed) : random(seed) {}

    // Joins up to 24 random lines and then picks the encoding, which utf16 reports to the caller.
    // Values come from the same generator, so drawing more of them between packs changes the packs
    // that follow.
    std::string Next(bool& utf16) {
        std::u16string text;
        const int lines = Pick(0, 24);
        for (int i = 0; i < lines; ++i) {
            // Seven of the ten outcomes fall to the default, so most lines are key lines. Section
            // lines, comments and blank lines get one outcome each.
            switch (Pick(0, 9)) {
            case 0:
                text += Pick(0, 2) == 0 ? u"[Other]"
                                        : (Pick(0, 1) == 0 ? u"[VelkZobrel]" : u" [velkZOBREL] ;x");
                break;
            case 1:
                text += u"; START=comment";
                break;
            case 2:
                text += Pick(0, 1) == 0 ? u"" : u"  \t";
                break;
            default: {
                std::u16string key(PackKeys[static_cast<std::size_t>(Pick(0, 10))]);
                // A third of the key lines use one of two names in another case, which also makes
                // repeated keys likely.
                if (Pick(0, 2) == 0) {
                    key = Pick(0, 1) == 0 ? u"Zobrel" : u"start";
                }
                text += Pick(0, 3) == 0 ? u"  " + key + u" \t= " : key + u"=";
                text += Value();
                break;
            }
            }
            text += std::u16string_view(LineEnds[Pick(0, 3)]);
        }
        utf16 = Pick(0, 4) == 0;
        if (utf16) {
            return Utf16Le(text);
        }
        std::string bytes = texts::EncodeUtf8(text);
        // The bytes may land anywhere, even inside a character or between the CR and LF of a line
        // end. UTF-16 packs have already returned and do not get them.
        if (Pick(0, 5) == 0) {
            bytes.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(bytes.size()))),
                         "\xFF\xC3");
        }
        return bytes;
    }

    // Also supplies the values that the test saves, so quotes, outer blanks and empty texts are
    // tried in both directions.
    std::u16string Value() {
        switch (Pick(0, 7)) {
        case 0:
            return u"";
        case 1:
            return u"\"  quoted  \"";
        case 2:
            return u" 'x' ";
        case 3:
            // The lengths run from 250 to 270, on both sides of the 260 that a read further down
            // passes as its capacity.
            return std::u16string(static_cast<std::size_t>(Pick(250, 270)), u'v');
        case 4:
            return u"시작 %d";
        default:
            return std::u16string(Values[Pick(0, 3)]);
        }
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

private:
    // CR LF is listed twice, so about half of the lines end with it.
    static constexpr std::u16string_view LineEnds[] = {u"\r\n", u"\n", u"\r", u"\r\n"};
    static constexpr std::u16string_view Values[] = {u"Go", u"  Go  ", u"a=b", u"Points"};
    std::mt19937 random;
};

TEST(ProfileManyKeys, GeneratedPacksReadAndSaveAsOneKeyAtATime) {
    TempFolder folder;
    const auto file = folder.File("pack.ini");
    const std::u16string path = U16(file);
    GeneratedPacks packs(20261224);
    std::vector<std::u16string_view> keys(PackKeys.begin(), PackKeys.end());
    // The title key is asked for in the same call as the pack's own keys, as one more name to
    // find.
    keys.push_back(GameTitleKey);
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        bool utf16 = false;
        const std::string pack = packs.Next(utf16);
        WriteBytes(file, pack);

        const auto found = ReadProfileStrings(PackSection, keys, ProfileBufferCapacity, path);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The default is a control character that no generated value contains. A missing key
            // therefore reads as that character and a key with an empty value as empty text, and
            // the two stay distinct.
            const std::u16string single = GetPrivateProfileStringW(PackSection, keys[i], u"\x1F",
                                                                   ProfileBufferCapacity, path);
            EXPECT_EQ(found[i].value_or(u"\x1F"), single);
        }
        // The languages bring their own default texts, so keys that the pack lacks are compared
        // with both sets.
        for (const LANGID language : {LANG_ENGLISH, LANG_KOREAN}) {
            EXPECT_EQ(LoadTextTable(language, path).entries,
                      TableFromSingleReads(language, path).entries);
        }

        std::vector<std::u16string> values;
        std::vector<ProfileEntry> entries;
        // Room for all the values is taken first, so the strings do not move while entries are
        // made from them.
        values.reserve(PackKeyCount);
        for (std::size_t i = 0; i < PackKeyCount; ++i) {
            // About three keys in four are saved. If none is picked, both ways must leave the pack
            // as it is.
            if (packs.Pick(0, 3) != 0) {
                values.push_back(packs.Value());
                entries.push_back({PackKeys[i], values.back()});
            }
        }
        EXPECT_EQ(SavedAtOnce(file, pack, PackSection, entries),
                  SavedOneByOne(file, pack, PackSection, entries));
    }
}

// Gives each test a folder of its own with the path of a pack that does not exist until the test
// writes it.
class UnchangedValue : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder.File("pack.ini");
};

TEST_F(UnchangedValue, AValueThatAlreadyReadsSoLeavesTheFileUntouched) {
    // The literal is split after \xFF because the b would otherwise be read as one more hex digit.
    // The lines mix quotes, blanks, line ends and an invalid byte, so that a rewrite in a tidier
    // form would show.
    const std::string before = "[VelkZobrel]\nSTART=\"  Go  \"\r\n NEXT = a\xFF"
                               "b \nSCORE=Points";
    WriteBytes(file, before);
    struct stat old {};
    ASSERT_EQ(::stat(file.c_str(), &old), 0);
    // The invalid byte reads as U+FFFD. Saving that text back counts as unchanged, although
    // writing it out would replace the single byte with three.
    const std::u16string next = GetPrivateProfileStringW(PackSection, u"NEXT", u"", 260, U16(file));
    EXPECT_EQ(next, u"a\uFFFD"
                    u"b");
    const std::vector<ProfileEntry> entries{
        {u"START", u"  Go  "}, {u"next", next}, {u"SCORE", u"Points"}};
    ASSERT_TRUE(WriteProfileStrings(PackSection, entries, U16(file)));
    ASSERT_TRUE(WritePrivateProfileStringW(PackSection, u"START", u"  Go  ", U16(file)));
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    EXPECT_EQ(ReadBytes(file), before);
    // A new inode would reveal a file replaced by a fresh copy with equal bytes, and the
    // modification time one that was written again in place.
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);

    // One changed value among them rewrites only that one.
    const std::vector<ProfileEntry> changed{{u"START", u"  Go  "}, {u"SCORE", u"Score"}};
    ASSERT_TRUE(WriteProfileStrings(PackSection, changed, U16(file)));
    // The invalid byte, the quotes and the mixed line ends are still there: only the text after
    // SCORE= differs.
    EXPECT_EQ(ReadBytes(file), "[VelkZobrel]\nSTART=\"  Go  \"\r\n NEXT = a\xFF"
                               "b \nSCORE=Score");
}

TEST_F(UnchangedValue, ARefusedEntryRefusesTheWholeSave) {
    const std::string before = "[VelkZobrel]\nSTART=Go\n";
    WriteBytes(file, before);
    // The first entry is acceptable and the second holds a line end inside its value. The
    // unchanged bytes below show that START was not saved before NEXT was refused.
    const std::vector<ProfileEntry> entries{{u"START", u"Run"}, {u"NEXT", u"a\nb"}};
    const ProfileWriteResult result = WriteProfileStrings(PackSection, entries, U16(file));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(ReadBytes(file), before);
}

} // namespace
