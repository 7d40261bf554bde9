// The pack reader and writer against the reference that decodes the whole pack and applies the
// rules to its lines: the same values read and the same bytes saved, for packs built to put what
// the fast path looks for (a "[" opening a line, blanks before it, line ends, broken characters,
// crowds of lines it passes over) everywhere, across the reader's 64 KiB chunks included.
#include "encoding/TextCodec.h"
#include "tests/texts/ReferenceProfile.h"
#include "tests/texts/TempFolder.h"
#include "texts/LanguagePack.h"
#include "texts/ProfileString.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr std::size_t ChunkBoundary = std::size_t{64} * 1024;

// The third name differs from the first only in case and outer blanks, to test how section names
// are matched. Saves use just the first two.
constexpr std::array<std::u16string_view, 3> Sections{u"VelkZobrel", u"S", u" velkzobrel "};

// One key is in no pack, one has a blank inside and one is not ASCII. Several differ in case from
// the lines that the packs hold.
constexpr std::array<std::u16string_view, 8> Keys{u"START", u"Zobrel", u"score",   u"K",
                                                  u"ГРИД",  u"NEXT",   u"missing", u"K X"};

// The second save mixes a quoted value, a key that no pack has, and a lower-case key whose value
// has blanks around it.
const std::vector<std::vector<ProfileEntry>> Saves{
    {{u"START", u"New"}},
    {{u"K", u"'x'"}, {u"score", u"Points"}, {u"ADDED", u"1"}, {u"start", u" Go "}},
};

// Runs one pack through both implementations. For each pack that makes nine comparisons of reads
// (three sections, each with two capacities for Keys and one for PackKeys) and four of saves (two
// sections with two sets of entries).
class PackReaderDifferential : public ::testing::Test {
protected:
    // The reader and the reference agree on every read and every save of the pack.
    void ExpectSameAsReference(const std::string& bytes) {
        WriteBytes(file, bytes);
        for (const std::u16string_view section : Sections) {
            SCOPED_TRACE(texts::EncodeUtf8(section));
            // The capacity of 4 is there to make values too long for the buffer, so that both
            // sides must cut them alike.
            for (const std::size_t capacity : {ProfileBufferCapacity, std::size_t{4}}) {
                EXPECT_EQ(ReadProfileStrings(section, Keys, capacity, path),
                          reference::ReadProfileStrings(section, Keys, capacity, path));
            }
            EXPECT_EQ(
                ReadProfileStrings(section, PackKeys, ProfileBufferCapacity, path),
                reference::ReadProfileStrings(section, PackKeys, ProfileBufferCapacity, path));
        }
        for (const std::u16string_view section : {Sections[0], Sections[1]}) {
            for (const std::vector<ProfileEntry>& entries : Saves) {
                // The reference works from the file at the same path, so it has to run before the
                // writer changes that file.
                const std::optional<std::string> expected =
                    reference::SavedBytes(section, entries, path);
                ASSERT_TRUE(WriteProfileStrings(section, entries, path));
                // No value from the reference means that the save changes nothing, so the original
                // bytes are expected.
                EXPECT_EQ(ReadBytes(file), expected.value_or(bytes));
                // Puts the pack back, so that each save starts from the same bytes and not from
                // the result of the one before.
                WriteBytes(file, bytes);
            }
        }
    }

    // The order of these members matters: the file path is made from the folder, and the UTF-16
    // path from the file path.
    TempFolder folder;
    std::filesystem::path file = folder.File("pack.ini");
    std::u16string path = U16(file);
};

// A pack whose probe starts `shift` bytes from the first chunk boundary, after a filler line.
std::string AtBoundary(std::string_view head, std::string_view filler, std::string_view lineEnd,
                       std::string_view probe, long shift) {
    std::string bytes(head);
    // The filler takes what is left once the head and the line end are counted. With a 17-byte
    // head, a 2-byte line end and a shift of -5 it is 65512 bytes, and the probe starts at 17 +
    // 65512 + 2 = 65531. The head and line end must be shorter than the boundary plus the shift,
    // or the unsigned result wraps.
    const auto fill = static_cast<std::size_t>(static_cast<long>(ChunkBoundary) + shift) -
                      bytes.size() - lineEnd.size();
    while (bytes.size() < head.size() + fill) {
        bytes += filler;
    }
    // The last filler may run over the length, so it is cut, possibly in the middle of its text.
    // The line end that follows still closes the line.
    bytes.resize(head.size() + fill);
    bytes += lineEnd;
    return bytes + std::string(probe);
}

TEST_F(PackReaderDifferential, ProbesAcrossTheChunkBoundaryReadAndSaveByTheRules) {
    struct Probe {
        const char* label;
        std::string probe;
    };
    // Names one character longer or shorter than those asked for are here to catch a match on a
    // prefix alone, and broken bytes to catch names compared before they are decoded.
    const Probe utf8Probes[] = {
        {"section", "[VelkZobrel]\r\nSTART=Go\r\n[S]\nK=1\n"},
        {"blanks before", "  \t [VelkZobrel] x\rSTART=Go\r\r[S]\r\nK=2"},
        {"lone CR", "\r[VelkZobrel]\rscore=\"p\"\r"},
        {"broken character before", "\xC3\r\n[VelkZobrel]\nSTART=\xF0\x90\nK=\xC3"},
        {"bracket inside a line", "x[VelkZobrel]\n[VelkZobrel\nSTART=no\n[VelkZobrel]\nK=yes\n"},
        {"unclosed last", "[S]\nK=3\n[VelkZobrel"},
        {"no line end at the end", "[VelkZobrel]\nSTART= long value  "},
        {"look-alike names", "[VelkZobrel2]\nSTART=no\n[VelkZobre]\nK=no\n[ VELKZOBREL\t] \n"
                             "STARTS=no\nSTAR=no\nK\xC3=no\n start\t=yes\nK =1\n"},
        {"broken bytes in names", "[VelkZobrel\xC3]\nK=no\n[VelkZobrel]\n\xD0\x93\xD0\xA0\xD0"
                                  "\x98\xD0\x94=g\nSTART\x80=no\nSTART=ok\n"},
    };
    for (const Probe& p : utf8Probes) {
        // Moves the boundary through the first bytes of the probe. For the first probe, a shift of
        // -5 leaves "[Velk" in one chunk and puts "Zobrel]" in the next.
        for (long shift = -5; shift <= 5; ++shift) {
            SCOPED_TRACE(p.label + " at "s + std::to_string(shift));
            ExpectSameAsReference(
                AtBoundary("; pack\r\n[Other]\r\n", "F=abc ", "\r\n", p.probe, shift));
            // Here the filler is blanks alone, so a single blank line runs from the start of the
            // pack almost to the probe.
            ExpectSameAsReference(AtBoundary("\xEF\xBB\xBF[Other]\n", " ", "\n", p.probe, shift));
            // Inside the section, a crowd of short lines that name no key asked for, some
            // starting like one, up to the probe.
            ExpectSameAsReference(AtBoundary("[VelkZobrel]\r\n", "Other=x\r\nSX=1\r;c\n Q\r",
                                             "\r\n", p.probe, shift));
        }
    }
    // Some characters hold the bytes of a bracket or a line end without being one: U+5B00 has 5B
    // as its high byte, and U+0D0A is stored as 0A 0D. A search by bytes that ignores where units
    // begin would stop at them.
    const Probe utf16Probes[] = {
        {"section", Utf16Le(u"[VelkZobrel]\r\nSTART=시작\r\n[S]\nK=1\n", false)},
        {"blanks before", Utf16Le(u" \t[VelkZobrel]\rSTART=x\r[S]\rK=\u5B5B", false)},
        {"look-alike units", Utf16Le(u"\u5B00[S]\u0D0A\u0A0D=1\n[S]\nK=\u005B\u5B0D", false)},
        {"odd byte at the end", Utf16Le(u"[VelkZobrel]\r\nSTART=x", false) + "z"},
        {"look-alike names",
         Utf16Le(u"[VelkZobrelX]\rSTART=n\r[velkzobrel ]\rSTARTS=n\rГРИДЫ=n\rK =y\r", false)},
    };
    for (const Probe& p : utf16Probes) {
        // Only even shifts, since an odd one would start the probe in the middle of a two-byte
        // unit and garble all of it.
        for (long shift = -6; shift <= 6; shift += 2) {
            SCOPED_TRACE(p.label + " at "s + std::to_string(shift));
            ExpectSameAsReference(AtBoundary(Utf16Le(u"[Other]"), Utf16Le(u"F=\uC2DC", false),
                                             Utf16Le(u"\r\n", false), p.probe, shift));
            ExpectSameAsReference(AtBoundary(Utf16Le(u"[VelkZobrel]\r\n"),
                                             Utf16Le(u"Other=x\r\nSX=\uC2DC\r", false),
                                             Utf16Le(u"\r\n", false), p.probe, shift));
        }
    }
}

// Lines of every kind the reader tells apart, in both encodings, with fillers long enough to
// carry them across chunk boundaries.
class RandomPacks {
public:
    explicit RandomPacks(unsigned seed) : random(seed) {}

    // Builds the next pack from the shared generator, so a pack depends on the seed and on all the
    // packs drawn before it. About one in four is UTF-16, and a quarter of the others start with
    // the UTF-8 signature.
    std::string Next() {
        const bool utf16 = Pick(0, 3) == 0;
        std::string bytes = utf16 ? "\xFF\xFE" : (Pick(0, 3) == 0 ? "\xEF\xBB\xBF" : "");
        const int lines = Pick(0, 40);
        for (int i = 0; i < lines; ++i) {
            std::u16string text;
            std::string raw; // bytes that are no valid UTF-8, in UTF-8 packs only
            if (Pick(0, 9) == 0) {
                // About one line in ten is long, either as a value or as blanks before a section
                // name. In UTF-16, two of the longest come to 120000 bytes, well past the first
                // chunk.
                const auto length = static_cast<std::size_t>(Pick(0, 30000));
                text = Pick(0, 1) == 0 ? u"F=" + std::u16string(length, u'a')
                                       : std::u16string(length, u' ') + u"[VelkZobrel]";
            } else {
                text = std::u16string(Pieces[static_cast<std::size_t>(Pick(0, Pieces.size() - 1))]);
                if (!utf16 && Pick(0, 6) == 0) {
                    raw = BrokenBytes[static_cast<std::size_t>(Pick(0, BrokenBytes.size() - 1))];
                }
            }
            // One of the four line ends is empty, which joins this piece to the next one on a
            // single line.
            const std::u16string_view lineEnd = LineEnds[static_cast<std::size_t>(Pick(0, 3))];
            if (utf16) {
                bytes += Utf16Le(text + std::u16string(lineEnd), false);
            } else {
                bytes += raw + texts::EncodeUtf8(text) + texts::EncodeUtf8(lineEnd);
            }
        }
        if (utf16 && Pick(0, 3) == 0) {
            // Leaves half a unit at the end of a UTF-16 pack.
            bytes += "\x0D";
        }
        return bytes;
    }

private:
    // Both ends are included, so callers that pick an index pass the size less one.
    int Pick(int low, std::size_t high) {
        return std::uniform_int_distribution<int>(low, static_cast<int>(high))(random);
    }

    static constexpr std::array<std::u16string_view, 30> Pieces{
        u"[VelkZobrel]",
        u"  [ velkzobrel ]  x",
        u"[VelkZobrel",
        u"[Other]",
        u"\t[S]",
        u"[S];x",
        u"[]",
        u"x[S]",
        u"START=Go",
        u" start = 'q' ",
        u"ZOBREL=\"T\"",
        u"K=",
        u"K",
        u"=v",
        u";START=c",
        u"score = P  ",
        u"NEXT=Ко",
        u"ГРИД=오류",
        u"",
        u" \t ",
        u"\u5B00[S]",
        u"K=\u0D0A\u0A5B",
        u"[VelkZobrel2]",
        u"[VelkZobre]",
        u"[velkzobrel ] ",
        u"STARTS=x",
        u"STAR=x",
        u"K X=1",
        u"ГРИДЫ=x",
        u"ГРИ=x",
    };
    // The last entry ends in a bracket, so it puts a "[" right behind a broken character.
    static constexpr std::array<const char*, 5> BrokenBytes{"\xC3", "\xF0\x90", "\xED\xA0\x80",
                                                            "\x80", "\xC3["};
    static constexpr std::array<std::u16string_view, 4> LineEnds{u"\r\n", u"\n", u"\r", u""};

    std::mt19937 random;
};

// The seed is fixed, so the pack number in a failure's trace is enough to find the same pack
// again.
TEST_F(PackReaderDifferential, RandomPacksReadAndSaveByTheRules) {
    RandomPacks packs(19);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("pack " + std::to_string(i));
        ExpectSameAsReference(packs.Next());
    }
}

TEST_F(PackReaderDifferential, TinyPacksReadAndSaveByTheRules) {
    // These are plain C strings, so no pack here can hold a zero byte: the text would end at it.
    const char* packs[] = {
        "",  "\xFF", "\xFF\xFE", "\xFF\xFE[", "\xEF\xBB",     "\xEF\xBB\xBF",
        "[", "\r",   "\n\r",     " ",         "[VelkZobrel]", "\xEF\xBB\xBF[S]\rK=1"};
    for (const char* pack : packs) {
        SCOPED_TRACE(pack);
        ExpectSameAsReference(pack);
    }
}

} // namespace
