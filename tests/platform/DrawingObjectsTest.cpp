/*
 * Exercises the drawing layer's bitmaps and device contexts, the holders that own their handles,
 * bitmap resources, the stretch mode and PNG output. A handle is a pointer to a plain struct here,
 * so the tests call a drawing function and then read width, pixels or the selected bitmap straight
 * through it. Selection ties the two kinds of object together: a bitmap held by a context can be
 * neither deleted nor selected into a second one, and the order of calls in several tests follows
 * from that.
 */
#include "platform/drawing/BitmapResources.h"
#include "platform/drawing/GdiHandles.h"
#include "platform/drawing/PngFile.h"
#include "tests/platform/DrawingSurface.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

TEST(DrawingObjects, NewBitmapIsBlackOfTheGivenSize) {
    BitmapHandle bitmap(CreateCompatibleBitmap(nullptr, 3, 2));
    ASSERT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.Get()->width, 3);
    EXPECT_EQ(bitmap.Get()->height, 2);
    EXPECT_EQ(bitmap.Get()->pixels, std::vector<std::uint32_t>(6, 0));
}

TEST(DrawingObjects, BitmapsThatCannotBeMadeAreRefused) {
    // Each row defeats a different shortcut in the size check. 100000 x 100000 has harmless sides
    // but 10,000,000,000 pixels, more than an int can count. INT_MIN x -1 has two negative sides
    // whose product is positive, so testing the product alone would let it pass.
    const struct {
        int width;
        int height;
    } cases[] = {{0, 5}, {5, 0}, {-1, 5}, {INT_MAX, INT_MAX}, {100000, 100000}, {INT_MIN, -1}};
    for (const auto& size : cases) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        EXPECT_EQ(CreateCompatibleBitmap(nullptr, size.width, size.height), nullptr);
    }
}

TEST(DrawingObjects, FirstSelectionIsTheContextsStockBitmap) {
    ContextHandle context(CreateCompatibleDC(nullptr));
    BitmapHandle bitmap(CreateCompatibleBitmap(context.Get(), 4, 4));
    // SelectObject hands back what was selected before, as a generic handle that needs the cast.
    // For a fresh context that is its own 1 x 1 bitmap.
    auto* stock = static_cast<Bitmap*>(SelectObject(context.Get(), bitmap.Get()));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->width, 1);
    EXPECT_EQ(stock->height, 1);
    EXPECT_EQ(context.Get()->selected, bitmap.Get());
    // Putting the stock bitmap back frees the other one. The bitmap holder was declared last and
    // is destroyed first, so by then its bitmap must no longer be selected.
    EXPECT_EQ(SelectObject(context.Get(), stock), bitmap.Get());
    EXPECT_EQ(context.Get()->selected, stock);
}

TEST(DrawingObjects, SelectionRefusesWhatItCannotHold) {
    ContextHandle first(CreateCompatibleDC(nullptr));
    ContextHandle second(CreateCompatibleDC(nullptr));
    BitmapHandle bitmap(CreateCompatibleBitmap(nullptr, 4, 4));
    // Has the right type but was never made by CreateCompatibleBitmap, so the pointer alone must
    // not be enough to select it.
    Bitmap foreign;
    // Fatal on failure, because the first refusal below only means something while this context
    // holds the bitmap.
    ASSERT_NE(SelectObject(first.Get(), bitmap.Get()), nullptr);

    EXPECT_EQ(SelectObject(second.Get(), bitmap.Get()), nullptr) << "selected elsewhere";
    EXPECT_EQ(SelectObject(second.Get(), &foreign), nullptr) << "not a bitmap of the table";
    EXPECT_EQ(SelectObject(second.Get(), &first.Get()->stockBitmap), nullptr)
        << "another context's stock bitmap";
    EXPECT_EQ(SelectObject(nullptr, bitmap.Get()), nullptr);
    EXPECT_EQ(SelectObject(second.Get(), nullptr), nullptr);

    Bitmap backing;
    DeviceContext window;
    window.selected = &backing;
    EXPECT_EQ(SelectObject(&window, bitmap.Get()), nullptr) << "a window's context";
    // A refused selection must also leave the context's current bitmap as it was.
    EXPECT_EQ(window.selected, &backing);
}

TEST(DrawingObjects, DeletingTwiceDeletesOnce) {
    // Raw handles instead of holders, so that the test alone decides when each is deleted and can
    // pass a deleted one again.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC context = CreateCompatibleDC(nullptr);
    EXPECT_EQ(DeleteObject(bitmap), TRUE);
    EXPECT_EQ(DeleteObject(bitmap), FALSE);
    EXPECT_EQ(DeleteDC(context), TRUE);
    EXPECT_EQ(DeleteDC(context), FALSE);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
    EXPECT_EQ(DeleteDC(nullptr), FALSE);
}

TEST(DrawingObjects, SelectedBitmapOutlivesItsDeletionUntilTheContextLetsGo) {
    HDC context = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    SelectObject(context, bitmap);
    // The refusal is not remembered as a pending delete. The bitmap stays alive, and once its
    // context is gone the caller has to ask again to get TRUE.
    EXPECT_EQ(DeleteObject(bitmap), FALSE);
    EXPECT_EQ(DeleteDC(context), TRUE);
    EXPECT_EQ(DeleteObject(bitmap), TRUE);
}

TEST(GdiHandles, HolderDeletesOnceAndKeepsAHandleItCouldNotDelete) {
    BitmapHandle bitmap(CreateCompatibleBitmap(nullptr, 2, 2));
    ContextHandle context(CreateCompatibleDC(nullptr));
    HGDIOBJ stock = SelectObject(context.Get(), bitmap.Get());

    EXPECT_FALSE(bitmap.Delete()) << "still selected";
    // After a failed delete the holder must keep the handle. If it let go, nothing could retry
    // once the context has released the bitmap.
    EXPECT_FALSE(bitmap.IsEmpty());

    SelectObject(context.Get(), stock);
    EXPECT_TRUE(bitmap.Delete());
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(bitmap.Delete());

    EXPECT_TRUE(context.Delete());
    EXPECT_FALSE(context.Delete());
    EXPECT_TRUE(context.IsEmpty());
}

TEST(GdiHandles, MovedHolderOwnsTheHandleAlone) {
    BitmapHandle first(CreateCompatibleBitmap(nullptr, 2, 2));
    HBITMAP raw = first.Get();
    BitmapHandle second(std::move(first));
    // Reading the moved-from holder is the point: if it still had the handle, both holders would
    // try to delete it.
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(second.Get(), raw);
    // The 1 x 1 bitmap is made while the old one still exists, so it cannot have the same address,
    // and the FALSE below can only speak of the old handle.
    second = BitmapHandle(CreateCompatibleBitmap(nullptr, 1, 1));
    EXPECT_EQ(DeleteObject(raw), FALSE) << "the old handle was deleted by the assignment";
}

TEST(BitmapResources, LoadBuildsAFreshBitmapPerCall) {
    RegisterBitmapResource(9001, [] {
        Bitmap picture;
        picture.width = 2;
        picture.height = 1;
        picture.pixels = {0x00123456, 0x00ABCDEF};
        return picture;
    });
    BitmapHandle first(LoadBitmapW(nullptr, 9001));
    BitmapHandle second(LoadBitmapW(nullptr, 9001));
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    // Two loads of one id must give separate bitmaps with equal pixels, so that changing or
    // deleting one leaves the other whole.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(first.Get()->pixels, (std::vector<std::uint32_t>{0x00123456, 0x00ABCDEF}));
    EXPECT_EQ(second.Get()->pixels, first.Get()->pixels);
}

TEST(BitmapResources, UnknownOrMalformedResourcesLoadAsNull) {
    EXPECT_EQ(LoadBitmapW(nullptr, 9002), nullptr);
    RegisterBitmapResource(9003, [] {
        Bitmap picture;
        picture.width = 3;
        picture.height = 3;
        // Two pixels for a 3 x 3 picture that needs nine.
        picture.pixels = {1, 2};
        return picture;
    });
    EXPECT_EQ(LoadBitmapW(nullptr, 9003), nullptr);
    RegisterBitmapResource(9004, nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, 9004), nullptr);
}

TEST(StretchMode, SettingYieldsThePreviousModeAndRefusesOthers) {
    DrawingSurface surface(1, 1);
    EXPECT_EQ(SetStretchBltMode(surface.Dc(), COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(surface.Dc(), BLACKONWHITE), COLORONCOLOR);
    // Zero reports a refusal, and the mode set just before has to survive it.
    EXPECT_EQ(SetStretchBltMode(surface.Dc(), 4), 0);
    EXPECT_EQ(surface.Dc()->stretchMode, BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(nullptr, COLORONCOLOR), 0);
}

TEST(PngFile, RoundTripsEveryPixel) {
    QTemporaryDir directory;
    const std::string path = directory.filePath("picture.png").toStdString();
    // Gives each of the 15 pixels its own colour, so swapped rows, columns or colour channels
    // would show. The last one is Origin(200, 140) = 0xC808C, well within the 24 bits kept.
    DrawingSurface surface(5, 3, [](int x, int y) { return Origin(x * 50, y * 70) & 0xFFFFFF; });
    ASSERT_TRUE(SaveBitmapAsPng(*surface.bitmap.Get(), path));
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(image.height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // QImage puts the alpha value in the top byte, which the bitmap's pixels do not carry,
            // so it is masked off before comparing.
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, surface.At(x, y)) << x << ", " << y;
        }
    }
}

TEST(PngFile, ReportsWhatCannotBeWritten) {
    DrawingSurface surface(2, 2);
    // Two separate reasons to fail: a folder that does not exist, and a bitmap that was given
    // neither size nor pixels.
    EXPECT_FALSE(SaveBitmapAsPng(*surface.bitmap.Get(), "/nonexistent-folder/picture.png"));
    EXPECT_FALSE(SaveBitmapAsPng(Bitmap{}, "/tmp/empty.png"));
}
