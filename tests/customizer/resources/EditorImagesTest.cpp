/*
 * Draws the editor's toolbar images, icon and about picture and inspects their pixels. No
 * reference pictures are compared: the tests check sizes, the balance of opaque and clear pixels,
 * and the presence or number of colours. The toolbar strip is checked pixel by pixel against the
 * single toolbar drawings.
 */
#include "customizer/resources/EditorAboutPicture.h"
#include "customizer/resources/EditorIcon.h"
#include "customizer/resources/ToolbarImages.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace editor_resources;

namespace {

// The top byte of a pixel is its alpha, so 0xFF is fully opaque and 0 fully transparent. Values
// between them satisfy neither helper.
bool Opaque(std::uint32_t pixel) {
    return pixel >> 24 == 0xFF;
}
bool Clear(std::uint32_t pixel) {
    return pixel >> 24 == 0;
}

long Count(const Image& image, bool (*test)(std::uint32_t)) {
    return std::count_if(image.argb.begin(), image.argb.end(), test);
}

TEST(ToolbarImages, AreSevenDistinctDrawings) {
    std::vector<Image> images;
    for (int i = 0; i < ToolbarImageCount; ++i) {
        SCOPED_TRACE(i);
        Image image = DrawToolbarImage(static_cast<ToolbarImage>(i));
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 15);
        ASSERT_EQ(image.argb.size(), 16u * 15u);
        // A drawing on a transparent ground, with nothing half-transparent to fringe it.
        EXPECT_GT(Count(image, Opaque), 40);
        EXPECT_GT(Count(image, Clear), 20);
        // The two counts must add up to all 240 pixels, which leaves no room for a partly
        // transparent one.
        EXPECT_EQ(Count(image, Opaque) + Count(image, Clear), 16 * 15);
        // Comparing with the earlier images only is enough to cover each pair once.
        for (const Image& earlier : images) {
            EXPECT_NE(image.argb, earlier.argb);
        }
        images.push_back(std::move(image));
    }
}

TEST(ToolbarImages, StripHoldsThemInOrder) {
    const Image strip = DrawToolbarStrip();
    ASSERT_EQ(strip.width, 112);
    ASSERT_EQ(strip.height, 15);
    ASSERT_EQ(strip.argb.size(), 112u * 15u);
    for (int i = 0; i < ToolbarImageCount; ++i) {
        const Image image = DrawToolbarImage(static_cast<ToolbarImage>(i));
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Image i starts at strip column i * 16, so column 3 of image 2 is strip column
                // 35. The order in the strip must therefore follow the enum values.
                ASSERT_EQ(strip.At(i * 16 + x, y), image.At(x, y)) << i << ": " << x << ", " << y;
            }
        }
    }
}

class EditorIconTest : public testing::TestWithParam<int> {};

// Runs the icon test once for each size in EditorIconSizes, so a size added there is tested as
// well.
INSTANTIATE_TEST_SUITE_P(Sizes, EditorIconTest, testing::ValuesIn(EditorIconSizes));

TEST_P(EditorIconTest, IsAPageWithDiscsOnAClearGround) {
    const int size = GetParam();
    const Image icon = DrawEditorIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.argb.size(), static_cast<std::size_t>(size * size));
    EXPECT_TRUE(Clear(icon.At(0, 0)));
    EXPECT_TRUE(Clear(icon.At(size - 1, 0)));
    EXPECT_GT(Count(icon, Opaque), size * size / 2);
    const std::set<std::uint32_t> pixels(icon.argb.begin(), icon.argb.end());
    // These are opaque red, yellow, blue and white. Each must occur exactly at every size, so
    // blending at the edges may not use up the last pure pixel of a colour.
    for (const std::uint32_t colour : {0xFFFF0000u, 0xFFFFFF00u, 0xFF0000FFu, 0xFFFFFFFFu}) {
        EXPECT_TRUE(pixels.count(colour)) << std::hex << colour;
    }
}

TEST(EditorAboutPicture, IsAnOpaqueColourPicture) {
    const Image picture = DrawEditorAboutPicture();
    ASSERT_EQ(picture.width, 75);
    ASSERT_EQ(picture.height, 72);
    ASSERT_EQ(picture.argb.size(), 75u * 72u);
    EXPECT_EQ(Count(picture, Opaque), 75 * 72);
    const std::set<std::uint32_t> colours(picture.argb.begin(), picture.argb.end());
    // A count of distinct colours rules out a flat or nearly flat fill without fixing the drawing
    // itself.
    EXPECT_GT(colours.size(), 12u);
}

} // namespace
