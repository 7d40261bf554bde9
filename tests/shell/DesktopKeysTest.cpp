/*
 * Checks the keyboard commands that work wherever the focus is, and the focus order itself. Press
 * sends a key to whichever widget has the focus at that moment, as a desktop would, so FocusOn or
 * an earlier step decides where it goes first. The tests then read the game's state, the visible
 * buttons and the focused window. Most steps build on the state left by the step before.
 */
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A key press and release where the keyboard focus is now; a repeat is a press the desktop
// sends while the key is held.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QWidget* focused = QApplication::focusWidget();
    // Without a focused widget there is nowhere to send the key. The ASSERT returns from Press
    // alone, so the calling test carries on after the failure.
    ASSERT_NE(focused, nullptr);
    if (repeat) {
        // The last argument marks the press as an auto-repeat. keyClick cannot set that mark and
        // would add a release, so the event is built by hand.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(focused, &press);
    } else {
        QTest::keyClick(focused, key, modifiers);
    }
    GameWindow::Pump(0);
}

void FocusOn(HWND control) {
    SetFocus(control);
    GameWindow::Pump(0);
    // The focus is set through the window handle but read back from Qt, which proves that both
    // sides agree before a key is sent.
    ASSERT_EQ(QApplication::focusWidget(), GameWindow::WidgetOf(control));
}

} // namespace

TEST(DesktopKeys, StartPauseAndContinueWhateverControlHasTheFocus) {
    GameWindow game;
    const auto& c = game.Controls();
    struct Step {
        const char* label;
        HWND focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool running;
        bool paused;
    };
    // The order matters: each row starts from the state its predecessor left. The Pause button is
    // focused only while a game runs unpaused and the Continue button only while it is paused,
    // since those are the times when they are shown.
    const Step steps[] = {
        {"P without a game does nothing", c.gridCheck, Qt::Key_P, Qt::NoModifier, false, false,
         false},
        {"Ctrl+N starts", c.soundCheck, Qt::Key_N, Qt::ControlModifier, false, true, false},
        {"P pauses", c.gridCheck, Qt::Key_P, Qt::NoModifier, false, true, true},
        {"a held P does not continue", c.gridCheck, Qt::Key_P, Qt::NoModifier, true, true, true},
        {"P continues", c.showNextCheck, Qt::Key_P, Qt::NoModifier, false, true, false},
        {"Ctrl+P is not P", c.gridCheck, Qt::Key_P, Qt::ControlModifier, false, true, false},
        {"Pause pauses", c.pauseButton, Qt::Key_Pause, Qt::NoModifier, false, true, true},
        {"Pause continues", c.continueButton, Qt::Key_Pause, Qt::NoModifier, false, true, false},
        {"N alone is no command", c.gridCheck, Qt::Key_N, Qt::NoModifier, false, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        FocusOn(step.focus);
        Press(step.key, step.modifiers, step.repeat);
        EXPECT_EQ(game.Play().IsRunning(), step.running);
        EXPECT_EQ(game.Play().IsPaused(), step.paused);
        // The column shows what a click on its buttons would have left.
        EXPECT_EQ(GameWindow::Visible(c.startButton), !step.running);
        EXPECT_EQ(GameWindow::Visible(c.pauseButton), step.running && !step.paused);
        EXPECT_EQ(GameWindow::Visible(c.continueButton), step.running && step.paused);
    }
    // Grid had the focus in five of the rows, and a key that got through to it might have switched
    // it.
    EXPECT_FALSE(GameWindow::Checked(c.gridCheck)) << "no key reached the focused check box";
}

TEST(DesktopKeys, CtrlNDuringAGameKeepsItAndThePlayKeysStillMoveTheBrick) {
    GameWindow game;
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(game.WaitForFallingBrick());
    // Known colours mark this brick, so that a restart by the second Ctrl+N would show as a
    // different top cell.
    game.BoardForSetup().SetCurrentColours(1, 2, 3);
    const int column = game.Play().GetBoard().GetPosition().column;
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(game.Play().IsRunning());
    EXPECT_EQ(game.Play().GetBoard().GetCurrentBrick().cells[0].colour, 1) << "the same brick";
    Press(Qt::Key_Left);
    EXPECT_EQ(game.Play().GetBoard().GetPosition().column, column - 1);
}

TEST(DesktopKeys, CtrlQClosesTheGameAsItsCloseButtonDoes) {
    GameWindow game;
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    // The handle is kept from before the key, because the test waits for this very window to be
    // destroyed.
    HWND frame = game.Frame().hwnd;
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(GameWindow::WaitUntil([&] { return !IsWindow(frame); }, 2000));
    EXPECT_EQ(game.CloseAndRunLoop(), 0);
}

TEST(DesktopKeys, TabGoesRoundTheWellAndTheShownControlsAndSpacePressesOrSwitches) {
    GameWindow game;
    const auto& c = game.Controls();
    HWND well = game.View().hwnd;
    FocusOn(well);
    struct Step {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        HWND focus;
    };
    // No game runs: of the buttons only Start is shown.
    const Step round[] = {
        {"Tab from the well to Start", Qt::Key_Tab, Qt::NoModifier, c.startButton},
        {"Tab to Grid", Qt::Key_Tab, Qt::NoModifier, c.gridCheck},
        {"Tab to Sound", Qt::Key_Tab, Qt::NoModifier, c.soundCheck},
        {"Tab to Show next brick", Qt::Key_Tab, Qt::NoModifier, c.showNextCheck},
        {"Tab past the last box to the well", Qt::Key_Tab, Qt::NoModifier, well},
        {"Shift+Tab from the well to the last box", Qt::Key_Backtab, Qt::ShiftModifier,
         c.showNextCheck},
        {"Shift+Tab to Sound", Qt::Key_Backtab, Qt::ShiftModifier, c.soundCheck},
    };
    // One unbroken walk: each key starts from the focus that the previous one left, which is why
    // no step sets the focus itself.
    for (const Step& step : round) {
        SCOPED_TRACE(step.label);
        Press(step.key, step.modifiers);
        EXPECT_EQ(GetFocus(), step.focus);
    }
    const bool soundWas = GameWindow::Checked(c.soundCheck);
    Press(Qt::Key_Space);
    EXPECT_NE(GameWindow::Checked(c.soundCheck), soundWas) << "Space switched the focused box";
    EXPECT_FALSE(game.Play().IsRunning());
    // Two steps back from Sound: first to Grid, then to Start.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(GetFocus(), c.startButton);
    Press(Qt::Key_Space);
    EXPECT_TRUE(game.Play().IsRunning()) << "Space pressed the focused Start";
    // The game's start gives the well the keyboard, as a click on Start does.
    EXPECT_EQ(GetFocus(), well);
    // With a game running, Start and Continue are hidden, so Tab has to skip them and reach
    // Cancel, then Pause.
    Press(Qt::Key_Tab);
    EXPECT_EQ(GetFocus(), c.cancelButton);
    Press(Qt::Key_Tab);
    EXPECT_EQ(GetFocus(), c.pauseButton);
}
