/*
 * Switches the three option boxes and checks when their effect shows: the preview at once, the
 * grid at the next redraw of the well, the sound setting at once. The picture checks read pixels
 * from what the windows show, so the event loop is pumped before them where a redraw is due.
 */
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <gtest/gtest.h>

namespace {

bool PreviewShown(GameWindow& game) {
    return GameWindow::Visible(game.Controls().nextLabel) &&
           GameWindow::Visible(game.Main().Preview().hwnd);
}

// Not the opposite of PreviewShown: with only the label or only the window visible, both functions
// return false.
bool PreviewHidden(GameWindow& game) {
    return !GameWindow::Visible(game.Controls().nextLabel) &&
           !GameWindow::Visible(game.Main().Preview().hwnd);
}

// The grid tile's tick: black on rows 17 to 22 of the tile, at x = 19 and 20.
QRgb GridTickPixel(GameWindow& game, int column, int row) {
    const QImage picture = GameWindow::ClientPicture(game.View().hwnd);
    // The well's picture is 400 by 640 with tiles of 40, scaled to the size shown. Column 1, row
    // 14 gives the point 59, 580, which in a picture 200 by 320 becomes 29, 290.
    const int x = (40 * column + 19) * picture.width() / 400;
    const int y = (40 * row + 20) * picture.height() / 640;
    return picture.pixel(x, y) & 0xFFFFFFu;
}

} // namespace

TEST(Options, ShowNextBrickAroundStartAndCancel) {
    GameWindow game;
    const auto& c = game.Controls();
    GameWindow::Click(c.showNextCheck);
    EXPECT_TRUE(PreviewHidden(game));

    GameWindow::Click(c.startButton);
    EXPECT_TRUE(PreviewHidden(game)) << "Start leaves the preview hidden while the option is off";
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);
    // The preview window received the next brick while it was hidden, and shows it at once.
    GameWindow::Click(c.showNextCheck);
    EXPECT_TRUE(PreviewShown(game));
    EXPECT_NE(game.Main().Preview().PreviewSource(), nullptr);
    const QImage preview = GameWindow::ClientPicture(game.Main().Preview().hwnd);
    const QRgb middle = preview.pixel(preview.width() / 2, preview.height() / 2) & 0xFFFFFFu;
    // The brick's middle cell, cells[1], lies at the centre of the preview.
    EXPECT_EQ(middle, FillColour(game.Play().GetBoard().GetNextBrick().cells[1].colour));

    GameWindow::Click(c.cancelButton);
    EXPECT_TRUE(PreviewHidden(game)) << "a cancel hides the preview whatever the option says";
    EXPECT_TRUE(GameWindow::Checked(c.showNextCheck));
    // The box is still checked, so the first click turns the option off and the second turns it on
    // again.
    GameWindow::Click(c.showNextCheck);
    GameWindow::Click(c.showNextCheck);
    EXPECT_TRUE(PreviewShown(game)) << "switching the option on shows it with no game running";
}

TEST(Options, GridShowsAtTheNextComposition) {
    GameWindow game;
    GameWindow::Click(game.Controls().gridCheck);
    EXPECT_TRUE(game.Play().IsGridShown());
    GameWindow::Pump(20);
    EXPECT_EQ(GridTickPixel(game, 1, 14), 0xFFFFFFu) << "no game runs: the well keeps its look";

    GameWindow::Click(game.Controls().startButton);
    GameWindow::Pump(20);
    // Starting a game redraws the well, and the grid chosen earlier appears. The tile read is well
    // away from entry column 4, so the new brick does not cover it.
    EXPECT_EQ(GridTickPixel(game, 1, 14), 0x000000u);

    GameWindow::Click(game.Controls().gridCheck);
    GameWindow::Pump(20);
    EXPECT_EQ(GridTickPixel(game, 1, 14), 0x000000u) << "nothing redraws until the next step";
    // Once the brick is falling the well has been redrawn, this time without the grid.
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::Pump(20);
    EXPECT_EQ(GridTickPixel(game, 1, 14), 0xFFFFFFu);
}

TEST(Options, SoundBoxSwitchesTheCues) {
    // Passing true leaves the sound on, so the first click switches it off.
    GameWindow game(7, true);
    EXPECT_TRUE(game.Play().IsSoundOn());
    GameWindow::Click(game.Controls().soundCheck);
    EXPECT_FALSE(game.Play().IsSoundOn());
    EXPECT_FALSE(GameWindow::Checked(game.Controls().soundCheck));
    GameWindow::Click(game.Controls().soundCheck);
    EXPECT_TRUE(game.Play().IsSoundOn());
}
