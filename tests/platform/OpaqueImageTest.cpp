/*
 * Checks the copy that turns a drawing bitmap into a QImage whose pixels are all opaque. Surfaces
 * are painted with a known pattern, converted whole or by area, and read back word by word. An
 * image that no longer fits the bitmap is remade, and a bitmap that cannot be converted yields a
 * null image.
 */
#include "platform/drawing/OpaqueImage.h"

#include "tests/platform/DrawingSurface.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Word(const QImage& image, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// Colour bits as drawn, alpha 0xFF, whatever the top byte held; widths that are not a multiple
// of the copy's block size included.
TEST(OpaqueImage, KeepsTheColourBitsAndMakesEveryPixelOpaque) {
    // Seen in eights, 1 and 7 fall short of one, 8 is exact, and 9 and 23 leave 1 and 7 over.
    for (int width : {1, 7, 8, 9, 23}) {
        SCOPED_TRACE(width);
        DrawingSurface surface(width, 3,
                               [](int x, int y) { return Origin(x * 37, y) ^ 0x5A000000u; });
        const QImage image = OpaqueImage(*surface.bitmap.Get());
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(width, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(Word(image, x, y), (surface.At(x, y) & 0xFFFFFFu) | 0xFF000000u);
            }
        }
    }
}

TEST(OpaqueImage, AnUpdateCopiesOnlyItsAreaAndARemadeImageWhole) {
    DrawingSurface surface(6, 4, [](int x, int y) { return Origin(x, y); });
    QImage image = OpaqueImage(*surface.bitmap.Get());
    // The image keeps the old pattern while the surface changes, so a pixel of 0xFF123456 proves
    // it was copied by the update.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            surface.At(x, y) = 0x123456;
        }
    }
    // The area reaches past the bitmap: it is clipped.
    UpdateOpaqueImage(*surface.bitmap.Get(), QRect(4, 2, 10, 10), image);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // QRect(4, 2, 10, 10) spans x 4 to 13 and y 2 to 11; clipped to 6 by 4, only x 4 to 5
            // and y 2 to 3 remain.
            const bool inside = x >= 4 && y >= 2;
            EXPECT_EQ(Word(image, x, y), inside ? 0xFF123456u : Origin(x, y) | 0xFF000000u)
                << x << ", " << y;
        }
    }
    QImage wrongSize(3, 3, QImage::Format_RGB32);
    // Only one pixel is asked for, yet (5, 3) must be filled too, because a remade image has no
    // earlier content to keep.
    UpdateOpaqueImage(*surface.bitmap.Get(), QRect(0, 0, 1, 1), wrongSize);
    ASSERT_EQ(wrongSize.size(), QSize(6, 4));
    EXPECT_EQ(Word(wrongSize, 5, 3), 0xFF123456u);
}

TEST(OpaqueImage, AMalformedBitmapGivesANullImage) {
    Bitmap empty;
    EXPECT_TRUE(OpaqueImage(empty).isNull());
    Bitmap shortOfPixels;
    shortOfPixels.width = 4;
    shortOfPixels.height = 4;
    // Four by four needs 16 pixels and only 5 are there. The image already has the right size and
    // format, so the update must reset it to null and not leave it as it was.
    shortOfPixels.pixels.assign(5, 0);
    QImage image(4, 4, QImage::Format_RGB32);
    UpdateOpaqueImage(shortOfPixels, QRect(0, 0, 4, 4), image);
    EXPECT_TRUE(image.isNull());
}

} // namespace
