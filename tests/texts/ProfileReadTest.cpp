/*
 * Pins down what a read of one value returns for a pack of given bytes. A table of small packs
 * runs through two tests: one checks the value itself, the other that a pass for many keys and the
 * loaded text table agree with single reads. The remaining tests cover the cut to the buffer's
 * capacity, paths that cannot be read, random bytes and files far larger than a read should hold
 * in memory. Nearly all of them write a pack into a temporary folder and go through the helper
 * Read.
 */
#include "tests/texts/TempFolder.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"
#include "texts/TextTable.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;

// The fallback is a visible word, so a test can tell a key that was not found from one with an
// empty value. The capacity counts a closing NUL as the Windows call does, so n leaves n - 1
// characters.
std::u16string Read(const std::filesystem::path& file, std::u16string_view section,
                    std::u16string_view key, std::u16string_view fallback = u"default",
                    std::size_t capacity = ProfileBufferCapacity) {
    return GetPrivateProfileStringW(section, key, fallback, capacity, U16(file));
}

// The label also becomes part of the test's name, so two labels must still differ after everything
// but letters and digits has turned into an underscore.
struct ReadCase {
    const char* label;
    std::string file;
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {
protected:
    TempFolder folder;
};

TEST_P(ProfileRead, FindsTheValueOrFallsBack) {
    const ReadCase& c = GetParam();
    const auto file = folder.File("pack.ini");
    WriteBytes(file, c.file);
    EXPECT_EQ(Read(file, c.section, c.key), c.expected);
}

// One reading for several keys gives for each what a reading of that key alone gives, and the
// text table read in one pass is the one that eleven reads make.
TEST_P(ProfileRead, OnePassForManyKeysGivesWhatSingleReadsGive) {
    const ReadCase& c = GetParam();
    const auto file = folder.File("pack.ini");
    WriteBytes(file, c.file);
    std::vector<std::u16string_view> keys(PackKeys.begin(), PackKeys.end());
    // The case's key goes in twice, away from both ends of the list, so a pass that fills only the
    // first match or stops once a key is found gives a wrong answer.
    keys.insert(keys.begin() + 3, {c.key, u"J", u"Zobrel", c.key});
    // Most cases use a section other than the pack's own; the second round then expects the
    // default for each key.
    for (const std::u16string_view section : {std::u16string_view(c.section), PackSection}) {
        const auto found = ReadProfileStrings(section, keys, ProfileBufferCapacity, U16(file));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(found[i].value_or(u"default"), Read(file, section, keys[i]));
        }
    }
    TextTable expected = DefaultTextTable(LANG_ENGLISH);
    for (std::size_t i = 0; i < PackKeyCount; ++i) {
        std::u16string text =
            Read(file, PackSection, i == 0 ? GameTitleKey : PackKeys[i], expected.entries[i]);
        // An empty value keeps the default text, so a pack line such as "START=" does not blank a
        // caption.
        if (!text.empty()) {
            expected.entries[i] = text;
        }
    }
    expected[TextId::Title] += TitleSuffix;
    expected[TextId::Score] += ScoreSuffix;
    EXPECT_EQ(LoadTextTable(LANG_ENGLISH, U16(file)).entries, expected.entries);
}

const std::string Long300(300, 'x');

// The cases fix the order of the steps. A line is split at its first "=", outer blanks go, then
// one matching pair of quotes, and only then is the value cut: 300 quoted characters give 259
// without a quote. Names match in any case, and the first match is final: with J in [S] and K only
// in a later [s], K is not found. The NUL case needs the s suffix, since a plain literal would end
// at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[VelkZobrel]\r\nSTART=Go\r\n", u"VelkZobrel", u"START", u"Go"},
        ReadCase{"names in another case", "[velkzobrel]\nstart=Go\n", u"VelkZobrel", u"START",
                 u"Go"},
        ReadCase{"non-ASCII names in another case", "[\xC3\x84RGER]\nk=1\n", u"ärger", u"K", u"1"},
        ReadCase{"title as the game asks", "[VelkZobrel]\nZOBREL=My Game\n", u"VelkZobrel",
                 u"Zobrel", u"My Game"},
        ReadCase{"blanks around names and value", " [ VelkZobrel ] \n \t START \t=  \tGo on \t\n",
                 u"VelkZobrel", u"START", u"Go on"},
        ReadCase{"blanks inside a name count", "[Velk Zobrel]\nSTART=Go\n", u"VelkZobrel", u"START",
                 u"default"},
        ReadCase{"double quotes removed", "[S]\nK=  \" Go \"  \n", u"S", u"K", u" Go "},
        ReadCase{"single quotes removed", "[S]\nK='Go'\n", u"S", u"K", u"Go"},
        ReadCase{"only one pair removed", "[S]\nK=\"\"Go\"\"\n", u"S", u"K", u"\"Go\""},
        ReadCase{"quote at one end kept", "[S]\nK=\"Go\n", u"S", u"K", u"\"Go"},
        ReadCase{"mismatched quotes kept", "[S]\nK=\"Go'\n", u"S", u"K", u"\"Go'"},
        ReadCase{"a lone quote kept", "[S]\nK=\"\n", u"S", u"K", u"\""},
        ReadCase{"empty quotes give empty", "[S]\nK=\"\"\n", u"S", u"K", u""},
        ReadCase{"empty value", "[S]\nK=\n", u"S", u"K", u""},
        ReadCase{"value split at the first =", "[S]\nK=a=b\n", u"S", u"K", u"a=b"},
        ReadCase{"semicolon inside a value", "[S]\nK=a ; b\n", u"S", u"K", u"a ; b"},
        ReadCase{"missing key", "[S]\nOTHER=1\n", u"S", u"K", u"default"},
        ReadCase{"missing section", "[T]\nK=1\n", u"S", u"K", u"default"},
        ReadCase{"key outside any section", "K=1\n[S]\n", u"S", u"K", u"default"},
        ReadCase{"key in another section", "[T]\nK=1\n[S]\nJ=2\n", u"S", u"K", u"default"},
        ReadCase{"comment line is no key", "[S]\n;K=1\n  ; K=2\nK=3\n", u"S", u"K", u"3"},
        ReadCase{"line without = is no key", "[S]\nK\nK=3\n", u"S", u"K", u"3"},
        ReadCase{"unclosed section is no section", "[S\nK=1\n[S]\nK=2\n", u"S", u"K", u"2"},
        ReadCase{"text after ] ignored", "[S] ; note\nK=1\n", u"S", u"K", u"1"},
        ReadCase{"first key wins", "[S]\nK=1\nk=2\n", u"S", u"K", u"1"},
        ReadCase{"first section wins", "[S]\nJ=1\n[T]\n[s]\nK=2\n", u"S", u"K", u"default"},
        ReadCase{"CR only", "[S]\rA=1\rK=2\rB=3", u"S", u"K", u"2"},
        ReadCase{"mixed line ends", "[S]\r\nA=1\nK=2\rB=3\r\n", u"S", u"K", u"2"},
        ReadCase{"no final line end", "[S]\nK=2", u"S", u"K", u"2"},
        ReadCase{"blank line ends nothing", "[S]\n\n\r\n  \nK=2\n", u"S", u"K", u"2"},
        ReadCase{"300 characters cut to 259", "[S]\nK=" + Long300 + "\n", u"S", u"K",
                 std::u16string(259, u'x')},
        ReadCase{"quoted 300 characters cut to 259", "[S]\nK=\"" + Long300 + "\"\n", u"S", u"K",
                 std::u16string(259, u'x')},
        ReadCase{"UTF-8 Korean", "[S]\nK=\xEC\x8B\x9C\xEC\x9E\x91\n", u"S", u"K", u"시작"},
        ReadCase{"UTF-8 signature", "\xEF\xBB\xBF[S]\nK=1\n", u"S", u"K", u"1"},
        ReadCase{"invalid UTF-8 reads as U+FFFD", "[S]\nK=a\xFF\xC3(\xE2\x82\n", u"S", u"K",
                 u"a\uFFFD\uFFFD(\uFFFD"},
        ReadCase{"NUL bytes", "[S]\nK=a\0b\n\0\0\nJ=1\n"s, u"S", u"J", u"1"},
        ReadCase{"UTF-16 with Korean", Utf16Le(u"[VelkZobrel]\r\nSTART=시작하기\r\n"),
                 u"VelkZobrel", u"START", u"시작하기"},
        ReadCase{"UTF-16 of odd length", Utf16Le(u"[S]\nK=ab") + "c", u"S", u"K", u"ab"},
        ReadCase{"UTF-16 CR only", Utf16Le(u"[S]\rK=1\r"), u"S", u"K", u"1"},
        ReadCase{"UTF-16 unpaired surrogates",
                 Utf16Le(u"[S]\nK=a\xD800"
                         u"b\xDC00\n"),
                 u"S", u"K",
                 u"a\xD800"
                 u"b\xDC00"},
        ReadCase{"UTF-16 without signature is 8-bit", Utf16Le(u"[S]\nK=1\n", false), u"S", u"K",
                 u"default"},
        ReadCase{"lines of other sections passed over", "[T]\nX=[S]\n ; [S]\rK=1\r\n[S]\nK=2\n",
                 u"S", u"K", u"2"},
        ReadCase{"section name after blanks in other sections", "[T]\nK=1\n \t[S]\nK=2\n", u"S",
                 u"K", u"2"},
        ReadCase{"UTF-16 units holding line end bytes",
                 Utf16Le(u"[T]\r\nX=\u0A0D\u0D0A\u5B0A\u0A5B\n;\u0D00\n[S]\nK=\u0A0Dz\n"), u"S",
                 u"K", u"\u0A0Dz"},
        ReadCase{"UTF-16 lines of other sections passed over",
                 Utf16Le(u"[T]\rX=[S]\rK=1\r[S]\rK=2"), u"S", u"K", u"2"},
        ReadCase{"empty file", "", u"S", u"K", u"default"},
        ReadCase{"signature alone", "\xFF\xFE", u"S", u"K", u"default"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        for (const char* c = info.param.label; *c != '\0'; ++c) {
            // The test framework accepts only letters, digits and underscores in a name. The cast
            // matters because isalnum is undefined for negative values.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

class ProfileReadFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder.File("pack.ini");
};

TEST_F(ProfileReadFile, DefaultLosesTrailingBlanksAndIsCut) {
    // Only the end of the default is trimmed; the blanks in front stay.
    EXPECT_EQ(Read(file, u"S", u"K", u"  Go \t "), u"  Go");
    EXPECT_EQ(Read(file, u"S", u"K", std::u16string(300, u'd')), std::u16string(259, u'd'));
    EXPECT_EQ(Read(file, u"S", u"K", u"abc", 3), u"ab");
    // With no room at all the result is empty; a limit computed as 0 - 1 in an unsigned type would
    // mean no limit.
    EXPECT_EQ(Read(file, u"S", u"K", u"abc", 0), u"");
}

TEST_F(ProfileReadFile, CutNeverSplitsASurrogatePair) {
    WriteBytes(file, "[S]\nK=ab\xF0\x9F\x98\x80\n"); // a, b, U+1F600
    // Capacity 4 leaves three units, which would take a, b and the first half of the pair, so the
    // whole pair is dropped. Capacity 5 leaves four and the pair fits.
    EXPECT_EQ(Read(file, u"S", u"K", u"", 4), u"ab");
    EXPECT_EQ(Read(file, u"S", u"K", u"", 5), u"ab\U0001F600");
}

TEST_F(ProfileReadFile, NothingIsCachedBetweenCalls) {
    WriteBytes(file, "[S]\nK=1\n");
    EXPECT_EQ(Read(file, u"S", u"K"), u"1");
    WriteBytes(file, "[S]\nK=2\n");
    EXPECT_EQ(Read(file, u"S", u"K"), u"2");
    std::filesystem::remove(file);
    EXPECT_EQ(Read(file, u"S", u"K"), u"default");
}

TEST_F(ProfileReadFile, WhatCannotBeOpenedGivesTheDefault) {
    EXPECT_EQ(Read(folder.File("missing.ini"), u"S", u"K"), u"default");
    EXPECT_EQ(Read(folder.Path(), u"S", u"K"), u"default");
    EXPECT_EQ(Read(folder.File("missing") / "pack.ini", u"S", u"K"), u"default");
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"default", 260, u""), u"default");
    // A plain open of a FIFO for reading blocks until a writer comes, so a reader that did so
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(Read(file, u"S", u"K"), u"default"); // and does not wait for a writer
}

TEST_F(ProfileReadFile, UnreadableFileGivesTheDefault) {
    WriteBytes(file, "[S]\nK=1\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Root can usually read a file whatever its permission bits say, so the case cannot be set up
    // then. The access call confirms that this holds here.
    if (::geteuid() == 0 && ::access(file.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "running as root: a file without permissions is still readable";
    }
    EXPECT_EQ(Read(file, u"S", u"K"), u"default");
}

TEST_F(ProfileReadFile, RandomBytesNeverCrash) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 0 to 2040 bytes in steps of 8, so an empty file can come up too.
        std::string bytes(static_cast<std::size_t>(byte(random)) * 8, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        // Some rounds bias towards the characters that structure a pack.
        if (round % 2 == 0) {
            for (char& b : bytes) {
                // The literal has 14 characters before its closing NUL, and the remainder has to
                // stay below that count; a character added to it needs the number raised.
                b = "[]=;\r\n \tSK\"'\xFF\xFE"[static_cast<unsigned char>(b) % 14];
            }
        }
        WriteBytes(file, bytes);
        const std::u16string value = Read(file, u"S", u"K", u"d");
        EXPECT_LE(value.size(), 259u);
    }
}

TEST_F(ProfileReadFile, TenMegabyteLineIsSkippedAndCut) {
    constexpr std::size_t TenMegabytes = std::size_t{10} * 1024 * 1024;
    std::string bytes = "[S]\nJ=" + std::string(TenMegabytes, 'y') + "\nK=after\nL=";
    bytes += std::string(TenMegabytes, 'z') + "\n";
    WriteBytes(file, bytes);
    // The skip has to stop at the right line end for K to be found, while L is kept only up to the
    // cut.
    EXPECT_EQ(Read(file, u"S", u"K"), u"after");
    EXPECT_EQ(Read(file, u"S", u"L"), std::u16string(259, u'z'));
    // A key name of 10 MB is no key that can be asked for, and costs no memory.
    WriteBytes(file, "[S]\n" + std::string(TenMegabytes, 'K') + "=1\nK=2\n");
    EXPECT_EQ(Read(file, u"S", u"K"), u"2");
}

TEST_F(ProfileReadFile, TwoHundredMegabyteFileIsStreamed) {
    // The huge line belongs to another section, so the reader has to pass over it before it
    // reaches [S].
    WriteBytes(file, "[Other]\n");
    const std::string tail = "\n[S]\nK=found\n";
    {
        // Sparse: the hole reads as NUL bytes, one line of 200 MB.
        const off_t size = 200LL * 1024 * 1024;
        // Truncating to a larger size extends the file without writing data. The 209715200 bytes
        // come to 3200 chunks of 64 KiB, so both the time and the memory of a read matter here.
        ASSERT_EQ(::truncate(file.c_str(), size), 0);
        std::FILE* out = std::fopen(file.c_str(), "ab");
        ASSERT_NE(out, nullptr);
        // Append mode puts the tail behind the hole, and its leading line break ends the line of
        // NUL bytes; without it "[S]" would be text inside that line.
        std::fwrite(tail.data(), 1, tail.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(Read(file, u"S", u"K"), u"found");
    // A missing key sends the reader through to the end of the file.
    EXPECT_EQ(Read(file, u"S", u"J"), u"default");
    std::filesystem::remove(file);
}

TEST(ProfileReadFixtures, CommentsDuplicatesAndLineEnds) {
    // The macro has to be defined by the build as the path of the fixture folder. This pack is
    // read in place and never written, unlike the packs above.
    const std::filesystem::path fixtures = ZOBREL_TEXTS_FIXTURES;
    const auto pack = fixtures / "comments-and-duplicates.ini";
    EXPECT_EQ(Read(pack, u"VelkZobrel", u"START"), u"Go");
    EXPECT_EQ(Read(pack, u"VelkZobrel", u"PAUSE"), u"Hold");
    EXPECT_EQ(Read(pack, u"VelkZobrel", u"CANCEL"), u"default"); // only in the second section
    EXPECT_EQ(Read(pack, u"VelkZobrel", u"GRID"), u"default");   // only in a comment
    EXPECT_EQ(Read(pack, u"Other", u"START"), u"Elsewhere");
}

} // namespace
