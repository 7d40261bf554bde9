/*
 * Tests the parser that finds the format and samples in the bytes of a wave file. Generated waves
 * are parsed as they are, or after single header fields are overwritten, chunks inserted or the
 * end cut off. The result points into the parsed bytes and does not own them, so those must
 * outlive it, and the samples must never reach beyond them. Unsupported or incomplete input must
 * give no result, while a data chunk that claims too much is shortened.
 */
#include "platform/sound/WaveSound.h"
#include "tests/platform/support/TestWave.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the value lowest byte first, as wave files do: 0x7FFFFFF0 becomes F0 FF FF 7F. It
// overwrites in place, so four bytes must exist from the given offset.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The samples must lie inside the bytes that were parsed.
void ExpectInside(const WaveSound& wave, const Bytes& bytes) {
    EXPECT_GE(wave.samples.data(), bytes.data());
    EXPECT_LE(wave.samples.data() + wave.samples.size(), bytes.data() + bytes.size());
}

TEST(WaveSound, ReadsFormatAndLength) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t bits;
        double seconds;
    };
    for (const Case c : {Case{11025, 8, 1.0}, Case{22050, 8, 0.5}, Case{11025, 16, 2.0}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.bits << " bit");
        const Bytes bytes = MakeTestWave(c.rate, c.bits, c.seconds);
        const auto wave = ParseWave(bytes);
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->sampleRate, c.rate);
        EXPECT_EQ(wave->bitsPerSample, c.bits);
        EXPECT_EQ(wave->channels, 1);
        // The generated header is 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the
        // data chunk's header.
        EXPECT_EQ(wave->samples.size(), bytes.size() - 44);
        // Duration counts microseconds, so half a second is 500000.
        EXPECT_EQ(wave->Duration().count(), static_cast<long>(c.seconds * 1'000'000));
    }
}

TEST(WaveSound, SkipsOtherChunksWithTheirPadding) {
    Bytes bytes = MakeTestWave(22050, 8, 0.1);
    // An odd-sized LIST chunk between "fmt " and "data", padded to an even length.
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the format chunk ends and the data chunk's header begins.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    PutU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    const auto wave = ParseWave(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 2205u);
    // The samples start at 44 plus the 12 inserted bytes. Counting only the declared 3 bytes,
    // without the padding, would look for the next chunk one byte early.
    EXPECT_EQ(wave->samples.data(), bytes.data() + 56);
}

TEST(WaveSound, CutsDataToWhatIsThere) {
    Bytes bytes = MakeTestWave(11025, 16, 0.2);
    PutU32(bytes, 40, 0x7FFFFFF0);    // data claims far more
    PutU32(bytes, 4, 0xFFFFFFFF);     // so does the RIFF header
    bytes.resize(bytes.size() - 101); // and the file is cut mid-sample
    const auto wave = ParseWave(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size() % 2, 0u);
    // 0.2 s gives 4410 bytes of samples; 101 fewer leaves 4309, rounded down to 4308 so that no
    // half sample remains.
    EXPECT_EQ(wave->samples.size(), (bytes.size() - 44) & ~std::size_t{1});
    ExpectInside(*wave, bytes);
}

TEST(WaveSound, RefusesWhatIsNotPcmWave) {
    struct Case {
        const char* label;
        Bytes bytes;
    };
    Bytes notRiff = MakeTestWave(22050, 8, 0.1);
    notRiff[0] = 'X';
    Bytes adpcm = MakeTestWave(22050, 8, 0.1, 2);
    Bytes bits24 = MakeTestWave(22050, 8, 0.1);
    // The fields changed here sit at fixed offsets: bits per sample at 34, sample rate at 24,
    // channels at 22 and the format chunk's size at 16.
    bits24[34] = 24;
    Bytes noRate = MakeTestWave(22050, 8, 0.1);
    PutU32(noRate, 24, 0);
    Bytes sixChannels = MakeTestWave(22050, 8, 0.1);
    sixChannels[22] = 6;
    Bytes shortFormat = MakeTestWave(22050, 8, 0.1);
    PutU32(shortFormat, 16, 8);
    Bytes dataFirst = MakeTestWave(22050, 8, 0.1);
    // Renames the format chunk itself, so the parser meets data before it knows any format.
    std::copy_n("data", 4, dataFirst.begin() + 12);
    Bytes noData = MakeTestWave(22050, 8, 0.1);
    // Ends the file right after the format chunk.
    noData.resize(36);
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", notRiff},
        {"compressed", adpcm},
        {"24-bit", bits24},
        {"zero sample rate", noRate},
        {"six channels", sixChannels},
        {"short format chunk", shortFormat},
        {"data before format", dataFirst},
        {"no data chunk", noData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(ParseWave(c.bytes));
    }
}

TEST(WaveSound, DamagedDataNeverReadsOutside) {
    const Bytes good = MakeTestWave(22050, 16, 0.01);
    for (std::size_t length = 0; length <= good.size(); ++length) {
        // Each length gets its own copy, so the bounds checked are those of the shortened bytes.
        // Whether parsing succeeds is left open; only a result has to stay inside.
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
        if (const auto wave = ParseWave(cut)) {
            ExpectInside(*wave, cut);
        }
    }
    // Every header byte set to each of a few hostile values.
    for (std::size_t at = 0; at < 44; ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            Bytes bent = good;
            bent[at] = value;
            if (const auto wave = ParseWave(bent)) {
                ExpectInside(*wave, bent);
            }
        }
    }
    std::uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 96, so empty input and input shorter than the header are covered.
        Bytes noise(static_cast<std::size_t>(round % 97));
        for (auto& b : noise) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(seed >> 24);
        }
        // Plain noise would nearly always fail at the first tag. Even rounds get valid tags so
        // that the chunk reading behind them is reached; both tags together need 12 bytes.
        if (round % 2 == 0 && noise.size() >= 12) {
            std::copy_n("RIFF", 4, noise.begin());
            std::copy_n("WAVE", 4, noise.begin() + 8);
        }
        if (const auto wave = ParseWave(noise)) {
            ExpectInside(*wave, noise);
        }
    }
}

} // namespace
