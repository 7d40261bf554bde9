#include "engine/Board.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QPointingDevice* TouchScreen() {
    // The desktop keeps the devices it is given for the life of the application.
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

void Tap(QWidget* widget, QPoint at) {
    QTest::touchEvent(widget, TouchScreen()).press(0, at, widget);
    QTest::touchEvent(widget, TouchScreen()).release(0, at, widget);
    GameWindow::Pump(10);
}

// A finger from `from` to `to` in steps of a few pixels, as a real swipe reports it.
void Swipe(QWidget* widget, QPoint from, QPoint to) {
    QTest::touchEvent(widget, TouchScreen()).press(0, from, widget);
    constexpr int Steps = 12;
    for (int i = 1; i <= Steps; ++i) {
        QTest::touchEvent(widget, TouchScreen()).move(0, from + (to - from) * i / Steps, widget);
    }
    QTest::touchEvent(widget, TouchScreen()).release(0, to, widget);
    GameWindow::Pump(10);
}

QPoint Centre(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right / 2, client.bottom / 2};
}

} // namespace

TEST(TouchPlay, TapsAndSwipesOnTheWellPlayTheBrick) {
    GameWindow game;
    const auto& c = game.Controls();
    // The buttons and boxes take a tap as a click.
    Tap(GameWindow::WidgetOf(c.soundCheck), {8, 12});
    EXPECT_TRUE(GameWindow::Checked(c.soundCheck));
    Tap(GameWindow::WidgetOf(c.soundCheck), {8, 12});
    EXPECT_FALSE(GameWindow::Checked(c.soundCheck));
    Tap(GameWindow::WidgetOf(c.startButton), Centre(c.startButton));
    ASSERT_TRUE(game.Play().IsRunning());
    ASSERT_TRUE(game.WaitForFallingBrick());

    Board& board = game.BoardForSetup();
    board.SetCurrentColours(1, 2, 3);
    QWidget* well = GameWindow::WidgetOf(game.View().hwnd);
    const QPoint centre = Centre(game.View().hwnd);
    const int cell = well->width() / 10;
    Tap(well, centre);
    const Brick& brick = board.GetCurrentBrick();
    EXPECT_EQ(brick.cells[0].colour, 2);
    EXPECT_EQ(brick.cells[1].colour, 3);
    EXPECT_EQ(brick.cells[2].colour, 1);

    // One column for every cell width travelled, whichever way.
    Swipe(well, centre, centre - QPoint(cell * 5 / 2, cell / 4));
    EXPECT_EQ(board.GetPosition().column, 2);
    Swipe(well, centre, centre + QPoint(cell * 3 + cell / 4, 0));
    EXPECT_EQ(board.GetPosition().column, 5);
    // Less than half a cell either way is still a tap.
    Swipe(well, centre, centre + QPoint(cell / 3, cell / 3));
    EXPECT_EQ(brick.cells[0].colour, 3);
    EXPECT_EQ(board.GetPosition().column, 5);

    // Down drops the brick: it lands at once at the bottom of its column.
    Swipe(well, centre, centre + QPoint(cell / 4, cell * 3));
    EXPECT_EQ(board.GetCell(5, 12), 3);
    EXPECT_EQ(board.GetCell(5, 13), 1);
    EXPECT_EQ(board.GetCell(5, 14), 2);
}
