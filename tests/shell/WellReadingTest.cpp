#include "engine/Board.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

QAccessibleInterface* Read(HWND window) {
    return QAccessible::queryAccessibleInterface(GameWindow::WidgetOf(window));
}

std::string Text(HWND window, QAccessible::Text text) {
    return Read(window)->text(text).toStdString();
}

std::string WellDescription(GameWindow& game) {
    GameWindow::Pump(20);
    return Text(game.View().hwnd, QAccessible::Description);
}

bool DescriptionBecomes(GameWindow& game, const std::string& expected) {
    return GameWindow::WaitUntil([&] { return WellDescription(game) == expected; }, 2000);
}

// Where the accessibility bridge has announcements, what happens is spoken as one; elsewhere
// the description begins with it.
std::string Told(const std::string& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    static_cast<void>(text);
    return {};
#else
    return text + ", ";
#endif
}

} // namespace

TEST(WellReading, WhatHasTheKeyboardAtStartUpReadsAsTheGameAndTellsTheWell) {
    // Sound stays on: clicking it off would give its box the keyboard.
    GameWindow game(7, true);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(focus);
    EXPECT_EQ(focused->text(QAccessible::Name).toStdString(), "Velk Zobrel 1.0");
    EXPECT_EQ(focused->text(QAccessible::Description).toStdString(), "No game running, Score: 0");
    EXPECT_EQ(Text(game.Main().hwnd, QAccessible::Name), "Velk Zobrel 1.0");
}

TEST(WellReading, TheWellTellsTheGameTheScoreTheLevelAndBothBricks) {
    GameWindow game;
    const auto& c = game.Controls();
    QAccessibleInterface* well = Read(game.View().hwnd);
    EXPECT_EQ(well->role(), QAccessible::Canvas);
    EXPECT_EQ(Text(game.View().hwnd, QAccessible::Name), "Velk Zobrel 1.0");
    EXPECT_EQ(Text(game.Main().Preview().hwnd, QAccessible::Name), "Next");
    EXPECT_EQ(Read(game.Frame().hwnd)->role(), QAccessible::Window);
    EXPECT_EQ(WellDescription(game), "No game running, Score: 0");

    GameWindow::Click(c.startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    Board& board = game.BoardForSetup();
    board.SetCurrentColours(1, 2, 3);
    board.SetNextColours(4, 5, 6);
    // The description follows at the loop's next idle turn, at the latest after the next tick.
    EXPECT_TRUE(DescriptionBecomes(game, "Game running, Score: 0, level 1, brick red, yellow, "
                                         "blue in column 4, next brick green, magenta, cyan"))
        << WellDescription(game);
    // The keys' moves are told as they happen: Up moves each colour one cell up.
    GameWindow::PressKey(Qt::Key_Left);
    GameWindow::PressKey(Qt::Key_Up);
    EXPECT_EQ(WellDescription(game), "Game running, Score: 0, level 1, brick yellow, "
                                     "blue, red in column 3, next brick green, magenta, "
                                     "cyan");
    // The next brick is told only while the preview shows it.
    GameWindow::Click(c.showNextCheck);
    EXPECT_EQ(WellDescription(game),
              "Game running, Score: 0, level 1, brick yellow, blue, red in column 3");
    GameWindow::Click(c.showNextCheck);
    // The box took the keyboard with the click; the play keys go to the well.
    SetFocus(game.View().hwnd);

    board.SetCurrentColours(7, 7, 7);
    GameWindow::PressKey(Qt::Key_Space);
    ASSERT_TRUE(DescriptionBecomes(game, Told("3 removed") +
                                             "Game running, Score: 3, level 1, next brick "
                                             "green, magenta, cyan"))
        << WellDescription(game);
    GameWindow::Click(c.pauseButton);
    EXPECT_TRUE(WellDescription(game).starts_with("Game paused, Score: 3, level 1"));
    GameWindow::Click(c.continueButton);
    GameWindow::Click(c.cancelButton);
    EXPECT_EQ(WellDescription(game), "No game running, Score: 3");
    EXPECT_EQ(Text(game.Main().hwnd, QAccessible::Description), "No game running, Score: 3");

    // A game that ends by itself says so until the next start.
    GameWindow::Click(c.startButton);
    GameWindow::Pump(20);
    game.BlockEntryColumn();
    ASSERT_TRUE(GameWindow::WaitUntil([&] { return !game.Play().IsRunning(); }, 3000));
    EXPECT_TRUE(DescriptionBecomes(game, "Game over, Score: 0, level 1")) << WellDescription(game);
}
