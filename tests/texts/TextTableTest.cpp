/*
 * Checks that LoadTextTable starts from the built-in texts of a language and lets a pack file
 * replace them key by key. Most tests put a pack into a temporary folder, load a table and compare
 * its entries with arrays in PackKeys order. The last test calls it without a path and so depends
 * on the working directory.
 */
#include "texts/TextTable.h"

#include "tests/texts/TempFolder.h"
#include "texts/ProfileString.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The order is that of PackKeys. Title and score carry their " 1.0" and ": %d" here, while a pack
// holds only the words before them.
const std::u16string English[] = {
    u"Velk Zobrel 1.0", u"Start",           u"Cancel",    u"Pause", u"Continue", u"Grid",
    u"Sound",           u"Show next brick", u"Score: %d", u"Next",  u"Error",
};
const std::u16string Korean[] = {
    u"벨크 조브렐 1.0",  u"시작",     u"취소",      u"일시정지", u"계속", u"도움선", u"소리",
    u"다음 브릭 보이기", u"점수: %d", u"다음 브릭", u"에러",
};

// Taking the array by reference to its exact size makes a list with a missing or extra text a
// compile error.
void ExpectTable(const TextTable& table, const std::u16string (&expected)[PackKeyCount]) {
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        SCOPED_TRACE(std::filesystem::path(PackKeys[i]).string());
        EXPECT_EQ(table.entries[i], expected[i]);
    }
}

// Entries, PackKeys and the expected arrays share one index, so a shifted id would make the other
// tests compare the wrong texts.
TEST(TextTable, KeyOrderMatchesTheIds) {
    EXPECT_EQ(PackKeys[static_cast<std::size_t>(TextId::Title)], u"ZOBREL");
    EXPECT_EQ(PackKeys[static_cast<std::size_t>(TextId::ShowNext)], u"SHOWNEXT");
    EXPECT_EQ(PackKeys[static_cast<std::size_t>(TextId::Score)], u"SCORE");
    EXPECT_EQ(PackKeys[static_cast<std::size_t>(TextId::Error)], u"ERROR");
}

// The pack is never written, so each load meets a missing file. PRIMARYLANGID keeps the low ten
// bits: 0x0412 becomes 0x12.
TEST(TextTable, DefaultsPerLanguageWithoutAPack) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    ExpectTable(LoadTextTable(LANG_ENGLISH, U16(pack)), English);
    ExpectTable(LoadTextTable(LANG_KOREAN, U16(pack)), Korean);
    // A language without texts of its own gets the English ones, and so does the neutral one.
    ExpectTable(LoadTextTable(0x07, U16(pack)), English);
    ExpectTable(LoadTextTable(LANG_NEUTRAL, U16(pack)), English);
    // The full language id is not a primary language: callers pass PRIMARYLANGID of it.
    ExpectTable(LoadTextTable(PRIMARYLANGID(0x0412), U16(pack)), Korean);
}

// Only the entry named by changed is compared with text; the others must stay English. Where the
// default should survive, text is that default.
struct PackCase {
    const char* label;
    std::string pack;
    TextId changed;
    std::u16string text;
};

TEST(TextTable, PackValuesReplaceTheirEntriesOnly) {
    // Blanks around the key and value go, as does the pair of quotes, but blanks inside the quotes
    // stay. A value of 300 characters comes back cut to 259.
    const PackCase cases[] = {
        {"only START", "[VelkZobrel]\nSTART=Go\n", TextId::Start, u"Go"},
        {"empty START keeps the default", "[VelkZobrel]\nSTART=\n", TextId::Start, u"Start"},
        {"lower-case names", "[velkzobrel]\nstart=Go\n", TextId::Start, u"Go"},
        {"title as the editor writes it", "[VelkZobrel]\nZOBREL=My Game\n", TextId::Title,
         u"My Game 1.0"},
        {"score text", "[VelkZobrel]\nSCORE=Points\n", TextId::Score, u"Points: %d"},
        {"blanks and quotes", "[VelkZobrel]\nNEXT = \" Up next \" \n", TextId::Next, u" Up next "},
        {"300 characters", "[VelkZobrel]\nERROR=" + std::string(300, 'e') + "\n", TextId::Error,
         std::u16string(259, u'e')},
        {"blank value keeps the default", "[VelkZobrel]\nGRID=   \n", TextId::Grid, u"Grid"},
    };
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Writing truncates the file, so nothing of the previous case's pack is left.
        WriteBytes(pack, c.pack);
        const TextTable table = LoadTextTable(LANG_ENGLISH, U16(pack));
        for (std::size_t i = 0; i < PackKeyCount; ++i) {
            EXPECT_EQ(table.entries[i],
                      i == static_cast<std::size_t>(c.changed) ? c.text : English[i]);
        }
    }
}

TEST(TextTable, Utf16PackWithKoreanTexts) {
    const std::filesystem::path fixtures = ZOBREL_TEXTS_FIXTURES;
    // English is asked for and Korean expected, so a match can only come from the pack and not
    // from the defaults.
    const TextTable table = LoadTextTable(LANG_ENGLISH, U16(fixtures / "korean-utf16.ini"));
    ExpectTable(table, Korean);
}

TEST(TextTable, WhatTheEditorSavesTheGameShows) {
    TempFolder folder;
    const auto pack = folder.File("VelkZobrel.ini");
    const std::u16string texts[] = {u"Mein Spiel", u"Los",          u"Abbruch", u"Halt",
                                    u"Weiter",     u"Gitter",       u"Ton",     u"Nächster Stein",
                                    u"Punkte",     u"Als Nächstes", u"Fehler"};
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        ASSERT_TRUE(WritePrivateProfileStringW(PackSection, PackKeys[i], texts[i], U16(pack)));
    }
    // Loaded as Korean so that no German text could be a default. The suffixes are added on
    // loading: "Punkte" was saved and "Punkte: %d" comes back.
    const TextTable table = LoadTextTable(LANG_KOREAN, U16(pack));
    EXPECT_EQ(table[TextId::Title], u"Mein Spiel 1.0");
    EXPECT_EQ(table[TextId::ShowNext], u"Nächster Stein");
    EXPECT_EQ(table[TextId::Score], u"Punkte: %d");
    EXPECT_EQ(table[TextId::Error], u"Fehler");
}

TEST(TextTable, PackIsFoundOnlyInTheWorkingDirectory) {
    TempFolder folder;
    const auto program = folder.File("program");
    const auto work = folder.File("work");
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(work);
    WriteBytes(program / "VelkZobrel.ini", "[VelkZobrel]\nSTART=Program\n");
    {
        // The pack lies in the sibling folder and must be ignored. The second block loads the same
        // file, which shows that it was readable all along.
        const WorkingDirectory inside(work);
        EXPECT_EQ(LoadTextTable(LANG_ENGLISH)[TextId::Start], u"Start");
    }
    {
        const WorkingDirectory inside(program);
        EXPECT_EQ(LoadTextTable(LANG_ENGLISH)[TextId::Start], u"Program");
    }
}

} // namespace
