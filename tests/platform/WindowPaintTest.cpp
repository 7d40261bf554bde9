/*
 * Checks when windows are painted, what the paint messages may draw on, and what is then seen on
 * the screen. Cases draw through a device context, from GetDC, BeginPaint or the erase message,
 * and compare single pixels of either a screen grab of the frame or a rendering of the view's
 * widget. Invalidating only marks an area; the painting comes with the next pump, or at once with
 * UpdateWindow. The last case runs the device pixel case again in a process of its own with a
 * doubled scale factor.
 */
#include "platform/drawing/Drawing.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/DrawingSurface.h"
#include "tests/platform/support/RecordingWindow.h"
#include "tests/platform/support/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE;
// Red is the high byte, as in the pixels of a QImage, so the value can be compared with Rgb
// directly.
constexpr std::uint32_t Red = 0xFF0000;

// The view is 100 by 100 at (15, 15) with a one-pixel border, so its client area is 98 by 98. In
// frame coordinates the border is at 15 and 114, and client pixels run from 16 to 113.
class WindowPaintTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(frame.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300,
                                 nullptr, 0),
                  nullptr);
        ASSERT_NE(view.Create(TestWindowClass(), frame.hwnd, RECT{15, 15, 115, 115}, u"",
                              ChildStyle | WS_BORDER),
                  nullptr);
        ShowWindow(frame.hwnd, SW_SHOW);
        Pump();
        // Drops the messages of creation and the first showing, so the cases count from a view
        // that has been painted and is idle.
        view.Clear();
    }
    // What the screen shows of the frame, as flushed so far.
    QImage Screen() const {
        // Grabs the native window instead of rendering the widget, since rendering would paint
        // anew and hide a picture that was never flushed.
        QWidget* widget = LiveWindow(frame.hwnd)->widget;
        return widget->screen()->grabWindow(widget->winId()).toImage();
    }
    static std::uint32_t Rgb(const QImage& image, int x, int y) {
        // Cuts off the alpha byte, which would make equal colours compare as different.
        return image.pixel(x, y) & 0xFFFFFF;
    }
    static void Fill(HDC context, std::uint32_t colour) {
        // Writes every pixel of the selected bitmap, with no drawing call and so no clipping in
        // between.
        std::fill(context->selected->pixels.begin(), context->selected->pixels.end(), colour);
    }
    RecordingWindow frame;
    RecordingWindow view;
};

TEST_F(WindowPaintTest, InvalidatedWindowIsPaintedOnceTheQueueIsEmpty) {
    // Without an invalidation even a full pump must bring no paint.
    Pump();
    EXPECT_TRUE(view.Of(WM_PAINT).empty());
    InvalidateRect(view.hwnd, nullptr, TRUE);
    // InvalidateRect itself must not paint.
    EXPECT_TRUE(view.Of(WM_PAINT).empty());
    Pump();
    EXPECT_EQ(view.Sequence({WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
    view.Clear();
    // With FALSE the background is kept, so the paint comes without an erase.
    InvalidateRect(view.hwnd, nullptr, FALSE);
    Pump();
    EXPECT_EQ(view.Sequence({WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(WindowPaintTest, RedrawClassStylesRepaintOnEverySizeChange) {
    // The size goes from 100 to 90, which repaints the view although nothing invalidated it by
    // hand.
    MoveWindow(view.hwnd, 15, 15, 90, 90, TRUE);
    Pump();
    EXPECT_EQ(view.Of(WM_PAINT).size(), 1U);
    view.Clear();
    // Same size at another place: moving alone gives no WM_PAINT.
    MoveWindow(view.hwnd, 20, 20, 90, 90, TRUE);
    Pump();
    EXPECT_TRUE(view.Of(WM_PAINT).empty());
}

TEST_F(WindowPaintTest, DrawingThroughGetDcIsOnTheScreenWhenReleased) {
    HDC context = GetDC(view.hwnd);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->window, view.hwnd);
    Fill(context, Red);
    EXPECT_EQ(ReleaseDC(view.hwnd, context), 1);
    // No event has been handled since: the release itself put the picture on the screen.
    const QImage screen = Screen();
    EXPECT_EQ(Rgb(screen, 16, 16), Red);
    EXPECT_EQ(Rgb(screen, 113, 113), Red);
    EXPECT_EQ(Rgb(screen, 15, 15), 0U) << "the one-pixel border";
    // The context was given back above, so a second release is refused with 0.
    EXPECT_EQ(ReleaseDC(view.hwnd, context), 0);
}

TEST_F(WindowPaintTest, DefaultPaintErasesWithTheClassBrushUnlessEraseIsAnswered) {
    HDC context = GetDC(view.hwnd);
    Fill(context, Red);
    ReleaseDC(view.hwnd, context);
    // A nonzero answer says that the background is done, so the default leaves the red in place.
    view.answers[WM_ERASEBKGND] = [](WPARAM, LPARAM, bool&) { return LRESULT{1}; };
    InvalidateRect(view.hwnd, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Rgb(Screen(), 50, 50), Red);
    // With the answer gone, the same invalidation reaches the default, which fills with the class
    // brush.
    view.answers.erase(WM_ERASEBKGND);
    InvalidateRect(view.hwnd, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Rgb(Screen(), 50, 50), SystemColour(COLOR_WINDOW));
}

// The view has drawn nothing since it was created: what its erase handler draws through the
// context it is given is shown, at the new size after growing too.
TEST_F(WindowPaintTest, EraseHandlerDrawsThroughItsContextOnAWindowThatNeverDrew) {
    // Larger than the client area is at either size, 98 and later 148 pixels, so the same copy
    // covers it both times.
    const DrawingSurface red(200, 200, [](int, int) { return Red; });
    view.answers[WM_ERASEBKGND] = [&red](WPARAM wParam, LPARAM, bool&) {
        BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, 200, 200, red.Dc(), 0, 0, SRCCOPY);
        return LRESULT{1};
    };
    InvalidateRect(view.hwnd, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Rgb(Screen(), 16, 16), Red);
    EXPECT_EQ(Rgb(Screen(), 113, 113), Red);
    // At 150 pixels the client area is 148 wide: its last pixel is at 16 + 147 = 163 in the frame,
    // and the border is at 164.
    MoveWindow(view.hwnd, 15, 15, 150, 150, TRUE);
    Pump();
    EXPECT_EQ(Rgb(Screen(), 163, 163), Red);
    EXPECT_EQ(Rgb(Screen(), 164, 164), 0U) << "the one-pixel border";
}

// Painting left to the default shows the class colour wherever the window is uncovered: on the
// view after growing, and on the top-level frame once it is invalidated.
TEST_F(WindowPaintTest, DefaultPaintedWindowsShowTheirClassColourAfterGrowing) {
    const auto face = SystemColour(COLOR_BTNFACE);
    // If both system colours were equal, the checks below would pass without the class colour
    // having changed.
    ASSERT_NE(face, SystemColour(COLOR_WINDOW));
    // A system colour is given as a class brush by its index plus one. The change applies to the
    // whole class, so the frame gets it too.
    SetClassLongW(view.hwnd, GCL_HBRBACKGROUND, COLOR_BTNFACE + 1);
    MoveWindow(view.hwnd, 15, 15, 150, 150, TRUE);
    InvalidateRect(frame.hwnd, nullptr, TRUE);
    Pump();
    const QImage screen = Screen();
    // Put back before the checks, because the class outlives this test; the picture has already
    // been taken.
    SetClassLongW(view.hwnd, GCL_HBRBACKGROUND, COLOR_WINDOW + 1);
    EXPECT_EQ(Rgb(screen, 16, 16), face);
    EXPECT_EQ(Rgb(screen, 163, 163), face);
    EXPECT_EQ(Rgb(screen, 5, 5), face) << "the frame shares the class";
    EXPECT_EQ(Rgb(screen, 250, 250), face);
}

TEST_F(WindowPaintTest, PaintContextDrawsWhatTheWidgetShows) {
    view.answers[WM_PAINT] = [this](WPARAM, LPARAM, bool&) {
        PAINTSTRUCT paint;
        HDC context = BeginPaint(view.hwnd, &paint);
        Fill(context, 0x00FF00);
        EndPaint(view.hwnd, &paint);
        return LRESULT{0};
    };
    InvalidateRect(view.hwnd, nullptr, TRUE);
    Pump();
    // This picture is in the widget's coordinates, border included, so client pixel 0 is at 1 and
    // client pixel 97 at 98.
    const QImage grabbed = LiveWindow(view.hwnd)->widget->grab().toImage();
    EXPECT_EQ(Rgb(grabbed, 1, 1), 0x00FF00U);
    EXPECT_EQ(Rgb(grabbed, 98, 98), 0x00FF00U);
}

TEST_F(WindowPaintTest, APaintOfAnInvalidatedRectangleChangesOnlyThatRectangle) {
    Fill(GetDC(view.hwnd), Red);
    RECT painted{};
    view.answers[WM_PAINT] = [this, &painted](WPARAM, LPARAM, bool&) {
        PAINTSTRUCT paint;
        HDC context = BeginPaint(view.hwnd, &paint);
        painted = paint.rcPaint;
        // Asks for the whole client area on purpose: the paint context has to cut it down to the
        // invalidated part.
        PatBlt(context, 0, 0, 98, 98, WHITENESS);
        EndPaint(view.hwnd, &paint);
        return LRESULT{0};
    };
    // Right and bottom are exclusive: (29, 49) is the last pixel inside, while (30, 49) and (29,
    // 50) must stay red.
    const RECT part{10, 20, 30, 50};
    InvalidateRect(view.hwnd, &part, TRUE);
    // Paints before returning, so the rectangle can be checked without a pump.
    UpdateWindow(view.hwnd);
    EXPECT_EQ(std::vector<LONG>({painted.left, painted.top, painted.right, painted.bottom}),
              std::vector<LONG>({10, 20, 30, 50}));
    const QImage grabbed = LiveWindow(view.hwnd)->widget->grab().toImage();
    const int edge = 1;
    for (const auto& [x, y, colour] :
         std::vector<std::tuple<int, int, std::uint32_t>>{{10, 20, 0xFFFFFF},
                                                          {29, 49, 0xFFFFFF},
                                                          {9, 20, Red},
                                                          {30, 49, Red},
                                                          {10, 19, Red},
                                                          {29, 50, Red}}) {
        EXPECT_EQ(Rgb(grabbed, x + edge, y + edge), colour) << x << ", " << y;
    }
    // The whole window, once invalidated, is painted whole.
    InvalidateRect(view.hwnd, &part, TRUE);
    // The second call widens the pending area from the part to the full 98 by 98; it must not be
    // dropped because a paint is already due.
    InvalidateRect(view.hwnd, nullptr, TRUE);
    Pump();
    EXPECT_EQ(std::vector<LONG>({painted.left, painted.top, painted.right, painted.bottom}),
              std::vector<LONG>({0, 0, 98, 98}));
}

// Run a second time with QT_SCALE_FACTOR=2 by the test below.
TEST_F(WindowPaintTest, BackingImageIsInDevicePixels) {
    // Unset in an ordinary run, where the ratio may be whatever the screen has and just the sizes
    // are checked against it.
    const char* expected = std::getenv("ZOBREL_EXPECTED_RATIO");
    HDC context = GetDC(view.hwnd);
    const double ratio = context->scale;
    if (expected != nullptr) {
        EXPECT_DOUBLE_EQ(ratio, std::atof(expected));
    }
    RECT client{};
    GetClientRect(view.hwnd, &client);
    // Client coordinates do not scale: 98 at any ratio, while the bitmap is 196 pixels wide at
    // ratio 2.
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(context->selected->width, static_cast<int>(98 * ratio));
    EXPECT_EQ(context->selected->height, static_cast<int>(98 * ratio));
    Fill(context, Red);
    ReleaseDC(view.hwnd, context);
    // Drawn once at the device pixel ratio: the last client pixel is covered, nothing beyond.
    const QImage grabbed = LiveWindow(view.hwnd)->widget->grab().toImage();
    // The picture is in device pixels. At ratio 2 it is 200 wide, and 200 - 4 = 196 is where
    // client pixel 97 begins; at ratio 1 it is 100 - 2 = 98.
    EXPECT_EQ(Rgb(grabbed, grabbed.width() - static_cast<int>(2 * ratio),
                  grabbed.height() - static_cast<int>(2 * ratio)),
              Red);
}

TEST(WindowScaleTest, BackingImageFollowsAForcedScaleFactor) {
    // Qt reads the scale factor when the application starts, so a second process is needed to
    // change it.
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("ZOBREL_EXPECTED_RATIO", "2");
    run.setProcessEnvironment(environment);
    // The filter picks the one case, which also keeps the child process from starting this test
    // again.
    run.start(QString::fromStdString(TestExecutablePath()),
              {"--gtest_filter=WindowPaintTest.BackingImageIsInDevicePixels"});
    ASSERT_TRUE(run.waitForFinished(60000));
    // The exit code is nonzero when the case fails there, and its output is then shown with this
    // failure.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
}

} // namespace
