/*
 * Checks the drawn game icon at every size in GameIconSizes, and the about picture, by reading
 * their pixels. The icon test takes the size as its parameter and scales its probe points with it;
 * a separate test shows that the 64-pixel icon has detail of its own. The about picture is judged
 * by its size, its opacity and the set of colours found in it.
 */
#include "shell/resources/AboutPicture.h"
#include "shell/resources/GameIcon.h"

#include <gtest/gtest.h>
#include <set>

using namespace game_resources;

namespace {

constexpr std::uint32_t OpaqueBlack = 0xFF000000;
constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFF;

class GameIconTest : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Sizes, GameIconTest, testing::ValuesIn(GameIconSizes));

TEST_P(GameIconTest, IsFiveDiscsOnWhiteInABlackFrame) {
    const int size = GetParam();
    const Image icon = DrawGameIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.argb.size(), static_cast<std::size_t>(size * size));
    for (int i = 0; i < size; ++i) {
        EXPECT_EQ(icon.At(i, 0), OpaqueBlack);
        EXPECT_EQ(icon.At(i, size - 1), OpaqueBlack);
        EXPECT_EQ(icon.At(0, i), OpaqueBlack);
        EXPECT_EQ(icon.At(size - 1, i), OpaqueBlack);
    }
    // White just inside each corner of the frame, between the discs.
    const int in = std::max(1, size / 32);
    // At a size of 16, size / 32 is 0 and would probe the black frame itself, hence the minimum of
    // 1; at 64 the inset is 2.
    EXPECT_EQ(icon.At(in, in), OpaqueWhite);
    EXPECT_EQ(icon.At(size - 1 - in, size - 1 - in), OpaqueWhite);
    EXPECT_EQ(icon.At(size / 2, in + size / 16), OpaqueWhite);

    // The disc colours themselves, at the centres of the die's five spots.
    const struct {
        double x;
        double y;
        std::uint32_t argb;
    } spots[] = {{0.26, 0.26, 0xFFFF0000},
                 {0.74, 0.26, 0xFFFFFF00},
                 {0.5, 0.5, 0xFF0000FF},
                 {0.26, 0.74, 0xFF00FF00},
                 {0.74, 0.74, 0xFFFF00FF}};
    for (const auto& spot : spots) {
        // The cast rounds down: at size 32 the first spot lies at 0.26 * 32 = 8.32, so pixel (8,
        // 8) is probed.
        EXPECT_EQ(icon.At(static_cast<int>(spot.x * size), static_cast<int>(spot.y * size)),
                  spot.argb)
            << spot.x << ", " << spot.y;
    }
}

TEST(GameIcon, EachSizeIsDrawnAfresh) {
    // A picture scaled up from 32 pixels would repeat every pixel in 2 x 2 blocks at 64.
    const Image large = DrawGameIcon(64);
    int blockBreaks = 0;
    for (int y = 0; y < 64; y += 2) {
        for (int x = 0; x < 64; x += 2) {
            // The || counts a block at most once, so of the 1024 blocks a doubled 32-pixel picture
            // would give 0.
            blockBreaks +=
                large.At(x, y) != large.At(x + 1, y) || large.At(x, y) != large.At(x, y + 1);
        }
    }
    EXPECT_GT(blockBreaks, 20);
}

TEST(AboutPicture, IsAnOpaqueColourPictureOfDiscs) {
    const Image picture = DrawAboutPicture();
    ASSERT_EQ(picture.width, 75);
    ASSERT_EQ(picture.height, 72);
    ASSERT_EQ(picture.argb.size(), 75u * 72u);
    std::set<std::uint32_t> colours;
    for (const std::uint32_t pixel : picture.argb) {
        EXPECT_EQ(pixel >> 24, 0xFFu);
        colours.insert(pixel);
    }
    for (const std::uint32_t disc : {0xFFFF0000u, 0xFFFFFF00u, 0xFF0000FFu, 0xFF00FF00u,
                                     0xFFFF00FFu, 0xFF00FFFFu, 0xFF8642BDu}) {
        EXPECT_TRUE(colours.count(disc)) << std::hex << disc;
    }
}

} // namespace
