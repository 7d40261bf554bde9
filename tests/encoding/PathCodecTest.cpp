/*
 * Checks the codec that turns path bytes into UTF-16 text and back. A table compares decoding,
 * encoding and the readable form for valid, malformed and empty input. A sweep then shows that
 * short byte sequences survive the round trip whether or not they are UTF-8. The last test starts
 * from text instead, where a lone surrogate may stand for no byte.
 */
#include "encoding/PathCodec.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using texts::DecodePath;
using texts::EncodePath;
using texts::ReadablePath;

// Writes the bytes as hex pairs, each followed by a space, so that a failed comparison shows
// exactly which byte differs: C0 AF comes out as "C0 AF ".
std::string Hex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        // Where char is signed, the byte E9 is negative and its shifted value would index before
        // Digits; as unsigned it gives 14 and 9.
        const auto value = static_cast<unsigned char>(byte);
        text += Digits[value >> 4];
        text += Digits[value & 0xF];
        text += ' ';
    }
    return text;
}

TEST(PathCodec, BytesDecodeAsUtf8OrAsEscapesAndEncodeBackExactly) {
    struct Case {
        const char* label;
        std::string bytes;
        std::u16string path;
        std::u16string readable;
    };
    // A byte that is no part of valid UTF-8 decodes to 0xDC00 plus its value, so E9 becomes U+DCE9
    // and reads as \xE9. A malformed sequence is escaped byte by byte, which keeps its length and
    // lets it encode back unchanged.
    const Case cases[] = {
        {"ascii", "/tmp/a b.ini", u"/tmp/a b.ini", u"/tmp/a b.ini"},
        {"two, three and four bytes", "caf\xC3\xA9/\xED\x95\x9C/\xF0\x9F\x98\x80",
         u"caf\u00E9/\uD55C/\U0001F600", u"caf\u00E9/\uD55C/\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", u"\U0010FFFF"},
        {"latin-1 byte", "caf\xE9", u"caf\xDCE9", u"caf\\xE9"},
        {"lone continuation bytes", "a\x80\xBF", u"a\xDC80\xDCBF", u"a\\x80\\xBF"},
        {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF", u"\\xC0\\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF", u"\\xE0\\x80\\xAF"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\xDCF0\xDC8F\xDCBF\xDCBF",
         u"\\xF0\\x8F\\xBF\\xBF"},
        {"truncated at the end", "x\xF0\x9F\x98", u"x\xDCF0\xDC9F\xDC98", u"x\\xF0\\x9F\\x98"},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         u"\xDCE2\xDC82"
         "A",
         u"\\xE2\\x82A"},
        {"encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80", u"\\xED\\xB2\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80",
         u"\\xF4\\x90\\x80\\x80"},
        {"bytes never in UTF-8", "\xFE\xFF", u"\xDCFE\xDCFF", u"\\xFE\\xFF"},
        {"escape after a pair", "\xF0\x9F\x98\x80\x80", u"\U0001F600\xDC80", u"\U0001F600\\x80"},
        {"empty", "", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string path = DecodePath(c.bytes);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(Hex(EncodePath(path)), Hex(c.bytes));
        EXPECT_EQ(ReadablePath(path), c.readable);
    }
}

TEST(PathCodec, EveryShortByteSequenceRoundTrips) {
    std::string bytes(3, '\0');
    for (unsigned first = 0; first < 0x10000; ++first) {
        bytes[0] = static_cast<char>(first >> 8);
        bytes[1] = static_cast<char>(first & 0xFF);
        const std::string_view two(bytes.data(), 2);
        // ASSERT ends the sweep at the first bad pair; EXPECT could report up to 65536 of them.
        ASSERT_EQ(EncodePath(DecodePath(two)), two) << Hex(two);
    }
    // Three bytes behind the leads whose second byte has narrower bounds.
    for (const unsigned lead : {0xE0u, 0xEDu, 0xEFu, 0xF0u, 0xF4u}) {
        // F0 and F4 open four-byte sequences, so with three bytes in all these inputs are cut
        // short and must come back through escapes.
        bytes[0] = static_cast<char>(lead);
        for (unsigned rest = 0; rest < 0x10000; ++rest) {
            bytes[1] = static_cast<char>(rest >> 8);
            bytes[2] = static_cast<char>(rest & 0xFF);
            ASSERT_EQ(EncodePath(DecodePath(bytes)), bytes) << Hex(bytes);
        }
    }
}

TEST(PathCodec, TextThatStandsForNoBytesEncodesAsUtf8) {
    // A name typed in a dialog holds no escapes; a lone surrogate other than an escape has no
    // bytes to stand for.
    EXPECT_EQ(EncodePath(u"pack \uD55C.ini"), "pack \xED\x95\x9C.ini");
    // D800 is a high surrogate without its partner and DC7F lies one below DC80, the lowest
    // escape, so each becomes U+FFFD, or EF BF BD. The literal is split because b is a hex digit
    // and would otherwise extend the escape before it.
    EXPECT_EQ(Hex(EncodePath(u"a\xD800"
                             "b\xDC7F")),
              Hex("a\xEF\xBF\xBD"
                  "b\xEF\xBF\xBD"));
    EXPECT_EQ(ReadablePath(u"a\xD800"
                           "b\xDC7F"),
              u"a\uFFFDb\uFFFD");
}

} // namespace
