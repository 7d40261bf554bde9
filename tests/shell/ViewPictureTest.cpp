#include "platform/drawing/GdiObjects.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/platform/support/BackingImage.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameSurfaces.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// How many device pixels of `shown` differ from `scene` stretched to its size by dropping or
// repeating whole rows and columns (or, with andWhenShrinking, combining dropped ones by AND).
int MismatchesAgainst(const Bitmap& scene, const QImage& shown, bool andWhenShrinking) {
    int mismatches = 0;
    const int w = shown.width();
    const int h = shown.height();
    for (int y = 0; y < h; ++y) {
        const int y0 = y * scene.height / h;
        const int y1 = andWhenShrinking ? std::max(y0 + 1, (y + 1) * scene.height / h) : y0 + 1;
        for (int x = 0; x < w; ++x) {
            const int x0 = x * scene.width / w;
            const int x1 = andWhenShrinking ? std::max(x0 + 1, (x + 1) * scene.width / w) : x0 + 1;
            std::uint32_t expected = 0xFFFFFFu;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    expected &= scene.pixels[static_cast<std::size_t>(sy * scene.width + sx)];
                }
            }
            mismatches += (shown.pixel(x, y) & 0xFFFFFFu) != expected;
        }
    }
    return mismatches;
}

const Bitmap& Selected(HDC context) {
    return *context->selected;
}

} // namespace

// Runs again with QT_SCALE_FACTOR=2: on a scaled display the pictures are stretched to device
// pixels, never scaled a second time.
TEST(ViewPicture, WellAndPreviewAreStretchedToDevicePixels) {
    GameWindow game;
    const double scale = GameWindow::WidgetOf(game.View().hwnd)->devicePixelRatioF();
    if (const char* forced = std::getenv("QT_SCALE_FACTOR")) {
        EXPECT_DOUBLE_EQ(scale, std::atof(forced));
    }
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);

    RECT client{};
    GetClientRect(game.View().hwnd, &client);
    const QImage well = GameWindow::ClientPicture(game.View().hwnd);
    ASSERT_EQ(well.width(), std::lround(client.right * scale));
    ASSERT_EQ(well.height(), std::lround(client.bottom * scale));
    EXPECT_EQ(MismatchesAgainst(Selected(game.View().Surfaces().SceneContext()), well, false), 0);

    HWND preview = game.Main().Preview().hwnd;
    GetClientRect(preview, &client);
    EXPECT_EQ(client.right, 86);
    const QImage next = GameWindow::ClientPicture(preview);
    ASSERT_EQ(next.width(), std::lround(86 * scale));
    EXPECT_EQ(MismatchesAgainst(Selected(game.View().Surfaces().PreviewContext()), next, true), 0);
}

// A key repaints only the part of the window that shows the cells it changed; what the desktop
// holds once it returns is the whole scene stretched, as a repaint of the whole window shows it.
TEST(ViewPicture, RepaintsOfTheChangesShowWhatAWholeRepaintShows) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);
    for (int key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right,
                    Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        GameWindow::PressKey(key);
        GameWindow::Pump(2);
    }
    // The key's picture is on the screen when the key returns, with that of every tick before it.
    GameWindow::PressKey(Qt::Key_Up);

    QWidget* view = GameWindow::WidgetOf(game.View().hwnd);
    QWidget* top = view->window();
    const QImage* backing = BackingImage(*top);
    ASSERT_NE(backing, nullptr) << "a raster backing store";
    const double scale = top->devicePixelRatioF();
    RECT outer{};
    RECT client{};
    GetWindowRect(game.View().hwnd, &outer);
    GetClientRect(game.View().hwnd, &client);
    const int edge = ((outer.right - outer.left) - client.right) / 2;
    const QPoint origin = view->mapTo(top, QPoint(edge, edge));
    const QImage shown = backing->copy(static_cast<int>(std::lround(origin.x() * scale)),
                                       static_cast<int>(std::lround(origin.y() * scale)),
                                       static_cast<int>(std::lround(client.right * scale)),
                                       static_cast<int>(std::lround(client.bottom * scale)));
    EXPECT_EQ(MismatchesAgainst(Selected(game.View().Surfaces().SceneContext()), shown, false), 0);
}

TEST(ViewPicture, TargetSizeFollowsTheViewsMoves) {
    GameWindow game;
    GameView& view = game.View();
    view.MoveView({15, 15, 217, 337}, true);
    EXPECT_EQ(view.GetTargetSize().cx, 200);
    EXPECT_EQ(view.GetTargetSize().cy, 320);
    // A move that keeps the size sends no size notification: the outer size stays.
    view.MoveView({20, 20, 222, 342}, true);
    EXPECT_EQ(view.GetTargetSize().cx, 202);
    EXPECT_EQ(view.GetTargetSize().cy, 322);
    SendMessageW(view.hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(10, 10));
    EXPECT_EQ(view.GetTargetSize().cx, 202);
    SendMessageW(view.hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 500));
    EXPECT_EQ(view.GetTargetSize().cx, 300);
    EXPECT_EQ(view.GetTargetSize().cy, 500);
}

// What the desktop receives is the window's backing image as the window system holds it; its
// RGB32 pixels must carry alpha 0xFF, or a compositor that honours alpha shows a hole. Every
// pixel must also have been painted: the client edges reach the windows' last row and column.
TEST(ViewPicture, TheWholeWindowReachesTheDesktopOpaque) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);

    QWidget* top = GameWindow::WidgetOf(game.Frame().hwnd)->window();
    const QImage* backing = BackingImage(*top);
    ASSERT_NE(backing, nullptr) << "a raster backing store";
    ASSERT_EQ(backing->format(), QImage::Format_RGB32);
    ASSERT_EQ(backing->size(), top->size() * top->devicePixelRatioF());
    EXPECT_EQ(NotOpaquePixels(*backing), 0)
        << "of " << backing->width() << " x " << backing->height();
    // The colours stay exact: the well's empty cells are still white.
    EXPECT_EQ(game.CellCentre(1, 5), 0xFFFFFFu);
}
