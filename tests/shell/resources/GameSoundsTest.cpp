/*
 * Checks the wave bytes that MakeGameSound returns for each id in the table. One test reads the
 * RIFF header field by field; another turns the data into fractions of full scale and limits the
 * loudness, the jumps between samples and the level at both ends. Samples takes the data to start
 * at byte 44, and the header test is what establishes that offset.
 */
#include "shell/resources/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace game_resources;

namespace {

struct Expected {
    std::uint16_t id;
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint32_t dataBytes;
};

// GoogleTest finds this function by its name and uses it to print the parameter of a failing test.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << e.id << " (" << e.rate << " Hz, " << e.bits << " bit, " << e.dataBytes << " bytes)";
}

constexpr Expected Sounds[] = {
    {SoundStartId, 11025, 8, 37243},
    {SoundGameOverId, 22050, 8, 24185},
    {SoundAfterGameOverId, 11025, 16, 64156},
    {SoundCancelId, 22050, 8, 63309},
    {SoundLandId, 22050, 8, 9594},
    {SoundRemoveId, 22050, 8, 11941},
};

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Little-endian; the top byte is widened to unsigned first, as shifting an int of 128 or more
    // by 24 would reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4};
}

// The samples as fractions of full scale, -1 to 1.
std::vector<double> Samples(const std::vector<std::uint8_t>& wave, const Expected& e) {
    std::vector<double> out;
    if (e.bits == 8) {
        for (std::size_t i = 0; i < e.dataBytes; ++i) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 192 becomes 0.5.
            // The 16-bit ones below are signed.
            out.push_back((wave[44 + i] - 128) / 128.0);
        }
    } else {
        for (std::size_t i = 0; i + 1 < e.dataBytes; i += 2) {
            out.push_back(static_cast<std::int16_t>(U16(wave, 44 + i)) / 32768.0);
        }
    }
    return out;
}

class GameSoundTest : public testing::TestWithParam<Expected> {};

// The id becomes part of the test's name, so the ids in the table must be unique.
INSTANTIATE_TEST_SUITE_P(Sounds, GameSoundTest, testing::ValuesIn(Sounds),
                         [](const auto& info) { return std::to_string(info.param.id); });

TEST_P(GameSoundTest, IsACompleteMonoPcmWave) {
    const Expected& e = GetParam();
    const auto wave = MakeGameSound(e.id);
    // Chunks are padded to an even length: 37243 data bytes take one pad byte, 44 + 37243 + 1 =
    // 37288 in all, while the length field keeps 37243.
    const std::uint32_t pad = e.dataBytes & 1;
    ASSERT_EQ(wave.size(), 44 + e.dataBytes + pad);
    EXPECT_EQ(Tag(wave, 0), "RIFF");
    EXPECT_EQ(U32(wave, 4), wave.size() - 8);
    EXPECT_EQ(Tag(wave, 8), "WAVE");
    EXPECT_EQ(Tag(wave, 12), "fmt ");
    EXPECT_EQ(U32(wave, 16), 16u);
    EXPECT_EQ(U16(wave, 20), 1) << "PCM";
    EXPECT_EQ(U16(wave, 22), 1) << "mono";
    EXPECT_EQ(U32(wave, 24), e.rate);
    EXPECT_EQ(U32(wave, 28), e.rate * e.bits / 8);
    EXPECT_EQ(U16(wave, 32), e.bits / 8);
    EXPECT_EQ(U16(wave, 34), e.bits);
    EXPECT_EQ(Tag(wave, 36), "data");
    EXPECT_EQ(U32(wave, 40), e.dataBytes);
    EXPECT_EQ(MakeGameSound(e.id), wave) << "the same bytes at every call";
}

TEST_P(GameSoundTest, IsAudibleModestAndFreeOfClicks) {
    const Expected& e = GetParam();
    const auto samples = Samples(MakeGameSound(e.id), e);
    ASSERT_FALSE(samples.empty());
    double peak = 0;
    double biggestStep = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        if (i > 0) {
            biggestStep = std::max(biggestStep, std::abs(samples[i] - samples[i - 1]));
        }
    }
    EXPECT_GT(peak, 0.15);
    EXPECT_LT(peak, 0.75);
    EXPECT_LT(biggestStep, 0.3);

    // Starts and ends on silence, and gets there gently.
    const std::size_t edge = e.rate / 500; // 2 ms
    const double quantum = e.bits == 8 ? 1.0 / 128 : 1.0 / 32768;
    EXPECT_LE(std::abs(samples.front()), quantum);
    EXPECT_LE(std::abs(samples.back()), quantum);
    // At 11025 Hz the edge is 22 samples and at 22050 Hz it is 44, checked inward from both ends.
    for (std::size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(samples[i]), 0.05) << "sample " << i;
        EXPECT_LT(std::abs(samples[samples.size() - 1 - i]), 0.05) << "sample -" << i;
    }
}

TEST(GameSounds, UnknownIdHasNoSound) {
    EXPECT_TRUE(MakeGameSound(130).empty());
    EXPECT_TRUE(MakeGameSound(137).empty());
}

} // namespace
