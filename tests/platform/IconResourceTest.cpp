/*
 * Checks that icons registered under an id are found by LoadIconW and that their images are drawn
 * only on demand and then kept. An icon is registered either with sizes and a drawing function or
 * with finished bitmaps. The fixture's drawing function notes each size it is asked for, so the
 * tests can tell when drawing happened and not only what came out.
 */
#include "platform/resources/ResourceTable.h"
#include "platform/windows/core/objects/WindowClass.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The last test also registers the next id and expects the one after that to be unknown, so that
// one must stay unregistered.
constexpr int DrawnIconId = 7300;

Bitmap Solid(int size, std::uint32_t colour) {
    Bitmap bitmap;
    bitmap.width = size;
    bitmap.height = size;
    bitmap.pixels.assign(static_cast<std::size_t>(size) * size, colour);
    return bitmap;
}

// An icon drawn in red at 32 pixels and blue at 16, remembering which sizes it drew.
class DrawnIconTest : public testing::Test {
protected:
    void SetUp() override {
        // The drawing function captures the fixture, and each test has a new one, so the icon is
        // registered again for each test.
        RegisterIconResource(DrawnIconId, {32, 16}, [this](int size) {
            drawnSizes.push_back(size);
            return Solid(size, size == 32 ? 0xFF0000 : 0x0000FF);
        });
    }
    std::vector<int> drawnSizes;
};

TEST_F(DrawnIconTest, ImagesAreDrawnOnceEachWhenAskedFor) {
    HICON icon = LoadIconW(nullptr, DrawnIconId);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sizes, (std::vector<int>{32, 16}));
    EXPECT_TRUE(drawnSizes.empty());

    // The index follows the registered order: with sizes 32 and 16, index 1 is the 16 pixel image
    // and index 2 is past the end.
    const Bitmap* small = icon->Image(1);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->pixels.front(), 0x0000FFu);
    // The same pointer and a single recorded size show that the image was kept, not drawn again.
    EXPECT_EQ(icon->Image(1), small);
    EXPECT_EQ(drawnSizes, (std::vector<int>{16}));
    EXPECT_EQ(icon->Image(2), nullptr);
}

TEST_F(DrawnIconTest, WindowIconIsDrawnWhenAskedForNotWhenTheWindowIsMade) {
    WNDCLASSEXW windowClass{};
    windowClass.hbrBackground = COLOR_WINDOW + 1;
    windowClass.hIcon = LoadIconW(nullptr, DrawnIconId);
    windowClass.hIconSm = LoadIconW(nullptr, DrawnIconId);
    windowClass.lpszClassName = u"DrawnIconWindow";
    RegisterClassExW(&windowClass);
    RecordingWindow window;
    ASSERT_NE(window.CreateEx(0, u"DrawnIconWindow", u"Icon", WS_OVERLAPPEDWINDOW, 20, 20, 200, 150,
                              nullptr, 0),
              nullptr);
    const QIcon shown = LiveWindow(window.hwnd)->widget->windowIcon();
    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(drawnSizes.empty());

    // The desktop asks for the sizes before it takes each: that draws nothing, and each image
    // is drawn when its own size is first asked for.
    EXPECT_EQ(shown.availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
    EXPECT_TRUE(drawnSizes.empty());
    const QImage small = shown.pixmap(16, 16).toImage();
    ASSERT_EQ(small.width(), 16);
    // The mask removes the alpha byte, which the registered colours do not state.
    EXPECT_EQ(small.pixel(8, 8) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(drawnSizes, (std::vector<int>{16}));
    const QImage large = shown.pixmap(32, 32).toImage();
    ASSERT_EQ(large.width(), 32);
    EXPECT_EQ(large.pixel(8, 8) & 0xFFFFFFu, 0xFF0000u);
    // Asking for 16 a second time must add nothing to the record.
    shown.pixmap(16, 16);
    EXPECT_EQ(drawnSizes, (std::vector<int>{16, 32}));
}

TEST(IconResource, RegisteredImagesKeepTheirSizesAndOrder) {
    RegisterIconResource(DrawnIconId + 1, {Solid(48, 0x00FF00), Solid(24, 0x00FF00)});
    HICON icon = LoadIconW(nullptr, DrawnIconId + 1);
    ASSERT_NE(icon, nullptr);
    // The sizes come from the bitmaps themselves, in the order given.
    EXPECT_EQ(icon->sizes, (std::vector<int>{48, 24}));
    ASSERT_NE(icon->Image(0), nullptr);
    EXPECT_EQ(icon->Image(0)->width, 48);
    EXPECT_EQ(LoadIconW(nullptr, DrawnIconId + 2), nullptr);
}

} // namespace
