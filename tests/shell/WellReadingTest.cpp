#include "engine/Board.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <gtest/gtest.h>

namespace {

QAccessibleInterface* Read(HWND window) {
    return QAccessible::queryAccessibleInterface(GameWindow::WidgetOf(window));
}

QString WellDescription(GameWindow& game) {
    GameWindow::Pump(20);
    return Read(game.View().m_hWnd)->text(QAccessible::Description);
}

} // namespace

TEST(WellReading, TheWellTellsItsTitleWhetherAGameRunsAndTheScore) {
    GameWindow game;
    const auto& c = game.Controls();
    QAccessibleInterface* well = Read(game.View().m_hWnd);
    EXPECT_EQ(well->role(), QAccessible::Canvas);
    EXPECT_EQ(well->text(QAccessible::Name), QString("Velk Zobrel 1.0"));
    EXPECT_EQ(Read(game.Main().Preview().m_hWnd)->text(QAccessible::Name), QString("Next"));
    EXPECT_EQ(Read(game.Frame().m_hWnd)->role(), QAccessible::Window);
    EXPECT_EQ(WellDescription(game), QString("No game running, Score: 0"));

    GameWindow::Click(c.startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    EXPECT_EQ(WellDescription(game), QString("Game running, Score: 0"));
    game.BoardForSetup().SetCurrentColours(3, 3, 3);
    GameWindow::PressKey(Qt::Key_Space);
    ASSERT_TRUE(GameWindow::WaitUntil(
        [&] { return WellDescription(game) == QString("Game running, Score: 3"); }, 2000));
    GameWindow::Click(c.pauseButton);
    EXPECT_EQ(WellDescription(game), QString("Game paused, Score: 3"));
    GameWindow::Click(c.continueButton);
    GameWindow::Click(c.cancelButton);
    EXPECT_EQ(WellDescription(game), QString("No game running, Score: 3"));

    // A game that ends by itself says so until the next start.
    GameWindow::Click(c.startButton);
    GameWindow::Pump(20);
    game.BlockEntryColumn();
    ASSERT_TRUE(GameWindow::WaitUntil([&] { return !game.Play().IsRunning(); }, 3000));
    EXPECT_TRUE(WellDescription(game).startsWith(QString("Game over, ")));
}
