/*
 * Exercises the column of buttons, check boxes and labels beside the well through real clicks, and
 * checks it against the state of the game. A test clicks, pumps messages so that the window can
 * react, then compares visibility, label texts and the status bar with what PlayControl reports.
 * Where chance would decide the outcome, the test sets the falling brick's colours or blocks the
 * entry column first. The last test resizes the main window and checks each control's rectangle.
 */
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"
#include "view/NextBrickWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The expected visibility of the column in one state of the game. resume stands for the Continue
// button, and preview covers both the Next label and the preview window, which must appear and
// vanish together.
struct ColumnState {
    bool start;
    bool cancel;
    bool pause;
    bool resume;
    bool preview;
};

void ExpectColumn(GameWindow& game, const ColumnState& want) {
    const auto& c = game.Controls();
    EXPECT_EQ(GameWindow::Visible(c.startButton), want.start);
    EXPECT_EQ(GameWindow::Visible(c.cancelButton), want.cancel);
    EXPECT_EQ(GameWindow::Visible(c.pauseButton), want.pause);
    EXPECT_EQ(GameWindow::Visible(c.continueButton), want.resume);
    EXPECT_EQ(GameWindow::Visible(c.nextLabel), want.preview);
    EXPECT_EQ(GameWindow::Visible(game.Main().Preview().hwnd), want.preview);
}

// A window that shows only its background: every pixel of its client area has one colour.
bool ShowsOneColour(HWND window) {
    const QImage picture = GameWindow::ClientPicture(window);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != picture.pixel(0, 0)) {
                return false;
            }
        }
    }
    // An empty picture runs through neither loop, so without this check a failed capture would
    // count as a window of one colour.
    return !picture.isNull();
}

std::u16string StatusBarText(GameWindow& game) {
    return GameWindow::TextOf(game.Frame().StatusBar());
}

} // namespace

TEST(ControlColumn, ShowsTheEnglishDefaultsAfterStartUp) {
    GameWindow game(7, true);
    const auto& c = game.Controls();
    EXPECT_EQ(
        game.TitleAndColumnTexts(),
        (std::vector<std::u16string>{u"Velk Zobrel 1.0", u"Start", u"Cancel", u"Pause", u"Continue",
                                     u"Grid", u"Sound", u"Show next brick", u"Score: 0", u"Next"}));
    EXPECT_FALSE(GameWindow::Checked(c.gridCheck));
    EXPECT_TRUE(GameWindow::Checked(c.soundCheck));
    EXPECT_TRUE(GameWindow::Checked(c.showNextCheck));
    ExpectColumn(game, {true, false, false, false, true});
    // Before the first game the preview window is visible but has nothing to draw, so its source
    // is null and only the background shows.
    EXPECT_EQ(game.Main().Preview().PreviewSource(), nullptr);
    EXPECT_TRUE(ShowsOneColour(game.Main().Preview().hwnd));
    EXPECT_EQ(StatusBarText(game), u"Ready");

    // Top to bottom: Start, the three options, the score, Next and the preview below it.
    const HWND order[] = {c.startButton,
                          c.gridCheck,
                          c.soundCheck,
                          c.showNextCheck,
                          c.scoreLabel,
                          c.nextLabel,
                          game.Main().Preview().hwnd};
    // Compares each top with the one before it. The comparison is strict, so two controls at the
    // same height fail. Cancel, Pause and Continue are left out because they are hidden at this
    // point.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_LT(GameWindow::RectInParent(order[i - 1]).top,
                  GameWindow::RectInParent(order[i]).top);
    }
}

TEST(ControlColumn, FollowsStartPauseContinueAndCancel) {
    GameWindow game;
    const auto& c = game.Controls();
    struct Step {
        const char* name;
        HWND button;
        ColumnState column;
        const char16_t* status;
        bool running;
        bool paused;
    };
    // The rows form one sequence: each click needs the state that the row before it left, so they
    // cannot be reordered freely. Cancel is the one step that hides the preview, and the next
    // Start must bring it back.
    const Step steps[] = {
        {"Start", c.startButton, {false, true, true, false, true}, u"Start", true, false},
        {"Pause", c.pauseButton, {false, true, false, true, true}, u"Pause", true, true},
        {"Continue", c.continueButton, {false, true, true, false, true}, u"Continue", true, false},
        {"Pause again", c.pauseButton, {false, true, false, true, true}, u"Pause", true, true},
        {"Cancel while paused",
         c.cancelButton,
         {true, false, false, false, false},
         u"Cancel",
         false,
         false},
        {"Start again", c.startButton, {false, true, true, false, true}, u"Start", true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        GameWindow::Click(step.button);
        GameWindow::Pump(20);
        ExpectColumn(game, step.column);
        EXPECT_EQ(StatusBarText(game), step.status);
        EXPECT_EQ(game.Play().IsRunning(), step.running);
        EXPECT_EQ(game.Play().IsPaused(), step.paused);
    }
}

TEST(ControlColumn, CancelAfterTheGameHasEndedIsRefused) {
    GameWindow game;
    const auto& c = game.Controls();
    GameWindow::Click(c.startButton);
    GameWindow::Pump(20);
    // The game ends while the column has not caught up yet.
    game.View().SetRunning(false);
    GameWindow::Click(c.cancelButton);
    GameWindow::Pump(20);
    // A refused Cancel leaves no trace: the buttons still look as they do during a game, and the
    // status bar keeps the text of the last command that was carried out.
    ExpectColumn(game, {false, true, true, false, true});
    EXPECT_EQ(StatusBarText(game), u"Start");
}

TEST(ControlColumn, GameOverResetsTheButtonsAndClearsThePreview) {
    GameWindow game;
    const auto& c = game.Controls();
    GameWindow::Click(c.startButton);
    GameWindow::Pump(20);
    // The first brick cannot enter.
    game.BlockEntryColumn();
    // The preview has to be examined while the first brick is still up, because the end of the
    // game clears it again. Hence two waits, first for the brick and then for the end.
    ASSERT_TRUE(GameWindow::WaitUntil([&] { return game.Play().IsBrickVisible(); }, 3000));
    GameWindow::Pump(20);
    EXPECT_FALSE(ShowsOneColour(game.Main().Preview().hwnd)) << "the next brick is shown";
    ASSERT_TRUE(GameWindow::WaitUntil([&] { return !game.Play().IsRunning(); }, 3000));
    GameWindow::Pump(50);
    // Unlike Cancel, which hides the preview, the end of a game leaves it visible but empty.
    ExpectColumn(game, {true, false, false, false, true});
    EXPECT_EQ(game.Main().Preview().PreviewSource(), nullptr);
    EXPECT_TRUE(ShowsOneColour(game.Main().Preview().hwnd));
    // Game over is not a command: the status bar keeps naming the last one.
    EXPECT_EQ(StatusBarText(game), u"Start");
}

TEST(ControlColumn, ScoreLabelFollowsRemovalsAndStartsEveryGameAtZero) {
    GameWindow game;
    const auto& c = game.Controls();
    // Plays a game up to a score of 3: three cells of one colour are dropped with Space and
    // removed as a run. The colours can be set only once a brick is falling, hence the wait before
    // them. A failed ASSERT in here leaves just the lambda, and the test goes on with the next
    // call.
    const auto scoreThree = [&] {
        GameWindow::Click(c.startButton);
        ASSERT_TRUE(game.WaitForFallingBrick());
        game.BoardForSetup().SetCurrentColours(3, 3, 3);
        GameWindow::PressKey(Qt::Key_Space);
        ASSERT_TRUE(GameWindow::WaitUntil(
            [&] { return GameWindow::TextOf(c.scoreLabel) == u"Score: 3"; }, 2000));
    };
    const auto cancel = [&] { GameWindow::Click(c.cancelButton); };
    const auto finish = [&] {
        // A full entry column without any run, under a brick that makes none with it: the
        // brick lands at once and the next one cannot enter.
        ASSERT_TRUE(game.WaitForFallingBrick());
        // Three different colours keep the brick from making a run of its own, so the score must
        // still be 3 when the game ends.
        game.BoardForSetup().SetCurrentColours(4, 5, 6);
        game.BlockEntryColumn();
        ASSERT_TRUE(GameWindow::WaitUntil([&] { return !game.Play().IsRunning(); }, 5000));
        GameWindow::Pump(20);
        EXPECT_EQ(GameWindow::TextOf(c.scoreLabel), u"Score: 3") << "the finished game's score";
    };
    // Two ways for a scored game to end; the score must restart at zero after both.
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {{"cancelled", cancel}, {"finished", finish}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        scoreThree();
        row.end();
        GameWindow::Click(c.startButton);
        // Checked before and after pumping: the label is reset by the time the click returns, and
        // no message still waiting may bring the old score back.
        EXPECT_EQ(GameWindow::TextOf(c.scoreLabel), u"Score: 0");
        GameWindow::Pump(20);
        EXPECT_EQ(GameWindow::TextOf(c.scoreLabel), u"Score: 0");
        // Ends the game just started, so that the next row finds the Start button shown again.
        cancel();
    }
}

TEST(ControlColumn, LaysOutA600By700MainWindow) {
    GameWindow game;
    HWND main = game.Main().hwnd;
    RECT outer{};
    RECT client{};
    GetWindowRect(main, &outer);
    GetClientRect(main, &client);
    // MoveWindow takes the outer size, while the expected rectangles count from the client area.
    // The difference between the two is added, so that the client area comes out at exactly 600 by
    // 700 whatever borders the window has.
    const int edgeX = (outer.right - outer.left) - client.right;
    const int edgeY = (outer.bottom - outer.top) - client.bottom;
    MoveWindow(main, 0, 0, 600 + edgeX, 700 + edgeY, TRUE);
    GameWindow::Pump(20);

    const auto& c = game.Controls();
    struct Expected {
        const char* name;
        HWND window;
        RECT rect;
    };
    // Worked from the right edge: 600 less a margin of 15 gives 585, less the control width of 88
    // gives 497, less another 15 gives 482 for the view's right edge. Controls are 25 high and
    // start every 40 pixels: 15, 55, 95 and so on. Start and Cancel share one place, as do Pause
    // and Continue, so at most one of each pair may be visible. The preview is an 88 pixel square
    // one pixel below the Next label.
    const Expected cases[] = {
        {"GameView", game.View().hwnd, {15, 15, 482, 685}},
        {"StartButton", c.startButton, {497, 15, 585, 40}},
        {"CancelButton", c.cancelButton, {497, 15, 585, 40}},
        {"PauseButton", c.pauseButton, {497, 55, 585, 80}},
        {"ContinueButton", c.continueButton, {497, 55, 585, 80}},
        {"GridCheck", c.gridCheck, {497, 95, 585, 120}},
        {"SoundCheck", c.soundCheck, {497, 135, 585, 160}},
        {"ShowNextCheck", c.showNextCheck, {497, 175, 585, 200}},
        {"ScoreLabel", c.scoreLabel, {497, 215, 585, 240}},
        {"NextLabel", c.nextLabel, {497, 255, 585, 280}},
        {"NextBrickWindow", game.Main().Preview().hwnd, {497, 281, 585, 369}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        const RECT r = GameWindow::RectInParent(expected.window);
        EXPECT_EQ(r.left, expected.rect.left);
        EXPECT_EQ(r.top, expected.rect.top);
        EXPECT_EQ(r.right, expected.rect.right);
        EXPECT_EQ(r.bottom, expected.rect.bottom);
    }
    // The view stretches its scene to its client area.
    EXPECT_EQ(game.View().GetTargetSize().cx, 465);
    // The view's rectangle is 467 by 670, and the target size is two pixels less each way.
    EXPECT_EQ(game.View().GetTargetSize().cy, 668);

    // A minimised size moves nothing.
    SendMessageW(main, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 300));
    // Had the 300 by 300 in the message been laid out, the same sums would have put the column at
    // 197 and the view's right edge at 182.
    EXPECT_EQ(GameWindow::RectInParent(c.startButton).left, 497);
    EXPECT_EQ(GameWindow::RectInParent(game.View().hwnd).right, 482);
}
