/*
 * Plays with the keyboard and compares the pixels on the screen with the board behind them.
 * ShownColumn samples the view at each cell's centre, ExpectedColumn computes the same colours
 * from the board and the falling brick, and ExpectWellShown compares the two for all eight
 * columns. Keys pressed without a game must leave the picture as it was.
 */
#include "engine/Board.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The colours that the view shows down one column, rows 1 to 14.
std::vector<QRgb> ShownColumn(GameWindow& game, int column) {
    std::vector<QRgb> shown;
    for (int row = 1; row <= 14; ++row) {
        shown.push_back(game.CellCentre(column, row));
    }
    return shown;
}

// What the well and the falling brick should look like down one column.
std::vector<QRgb> ExpectedColumn(GameWindow& game, int column) {
    const Board& board = game.Play().GetBoard();
    std::vector<QRgb> expected;
    for (int row = 1; row <= 14; ++row) {
        expected.push_back(FillColour(board.GetCell(column, row)));
    }
    // The falling brick is not yet part of the board's cells, so its colours are laid over them.
    if (game.Play().IsBrickVisible()) {
        const BrickPosition at = board.GetPosition();
        for (const BrickCell& cell : board.GetCurrentBrick().cells) {
            if (at.column + cell.dx == column) {
                // Rows count from 1 and the vector from 0: a cell in row 1 goes to index 0. The
                // cell must lie within rows 1 to 14, as the index is not checked.
                expected[static_cast<std::size_t>(at.row + cell.dy - 1)] = FillColour(cell.colour);
            }
        }
    }
    return expected;
}

void ExpectWellShown(GameWindow& game) {
    for (int column = 1; column <= 8; ++column) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        EXPECT_EQ(ShownColumn(game, column), ExpectedColumn(game, column));
    }
}

} // namespace

TEST(GameKeys, ArrowsAndSpaceMoveTheBrickOnTheScreen) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    ASSERT_EQ(QApplication::focusWidget(), GameWindow::WidgetOf(game.View().hwnd));
    game.BoardForSetup().SetCurrentColours(1, 2, 3);

    struct Press {
        const char* name;
        int key;
        int column;
        std::uint8_t top;
    };
    // The brick enters in column 4, so the first Left takes it to 3. Up turns the colours 1, 2, 3
    // into 2, 3, 1, which puts 2 on top from then on. The last Left finds the brick at the wall
    // and must change nothing.
    const Press presses[] = {
        {"left", Qt::Key_Left, 3, 1},
        {"left", Qt::Key_Left, 2, 1},
        {"right", Qt::Key_Right, 3, 1},
        {"up cycles the colours upwards", Qt::Key_Up, 3, 2},
        {"left to the wall", Qt::Key_Left, 2, 2},
        {"left", Qt::Key_Left, 1, 2},
        {"left against the wall", Qt::Key_Left, 1, 2},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        GameWindow::PressKey(press.key);
        const Board& board = game.Play().GetBoard();
        EXPECT_EQ(board.GetPosition().column, press.column);
        EXPECT_EQ(board.GetCurrentBrick().cells[0].colour, press.top);
        ExpectWellShown(game);
    }

    GameWindow::PressKey(Qt::Key_Space);
    const Board& board = game.Play().GetBoard();
    // Column 1 was empty, so the brick falls to the floor and fills rows 12 to 14 in the order
    // that Up left: 2, 3, 1.
    EXPECT_EQ(board.GetCell(1, 12), 2);
    EXPECT_EQ(board.GetCell(1, 13), 3);
    EXPECT_EQ(board.GetCell(1, 14), 1);
    EXPECT_FALSE(game.Play().IsBrickVisible());
    GameWindow::Pump(20);
    ExpectWellShown(game);

    // The next brick enters a full interval after the landing, in the entry column.
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);
    EXPECT_EQ(game.Play().GetBoard().GetPosition().column, 4);
    ExpectWellShown(game);
}

TEST(GameKeys, KeysWithNoGameRunningChangeNothing) {
    GameWindow game;
    GameWindow::WidgetOf(game.View().hwnd)->setFocus();
    GameWindow::Pump(20);
    // Taken after the focus has moved and been drawn, so that the keys alone could make the two
    // pictures differ.
    const QImage before = GameWindow::ClientPicture(game.View().hwnd);
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space}) {
        GameWindow::PressKey(key);
    }
    GameWindow::Pump(20);
    EXPECT_EQ(GameWindow::ClientPicture(game.View().hwnd), before);
    EXPECT_FALSE(game.Play().IsRunning());
}
