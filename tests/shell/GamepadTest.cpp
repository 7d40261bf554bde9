#include "engine/Board.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/GamepadKeys.h"
#include "tests/platform/support/RecordingWindow.h"
#include "tests/platform/support/VirtualController.h"
#include "tests/shell/support/GameWindow.h"
#include "view/GameView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Pad = VirtualController;

std::u16string StatusBarText(GameWindow& game) {
    return GameWindow::TextOf(game.Frame().StatusBar());
}

// The game's window with its controller wiring watching a device folder of its own.
class GamepadTest : public testing::Test {
protected:
    // The wiring is built on the game's frame, so the game has to exist first. If the folder is
    // not valid, the assertion returns early and both pointers stay null, which TearDown's resets
    // accept.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        game = std::make_unique<GameWindow>();
        keys = std::make_unique<GamepadKeys>(game->Frame(), Folder());
    }
    // Takes things down in the reverse of SetUp: the wiring goes before the frame it was given.
    // Doing it here also ends both before pad, which as the last member would otherwise be
    // destroyed first.
    void TearDown() override {
        keys.reset();
        game.reset();
    }

    std::string Folder() const { return folder.path().toStdString(); }
    // Returns false at once if the virtual device could not be made, and otherwise waits up to
    // three seconds for the wiring to count the expected number of pads. Callers assert on the
    // result, since the later steps mean nothing without a pad.
    bool PlugIn(int expected = 1) {
        pad.Plug();
        if (!pad.Plugged()) {
            return false;
        }
        // The wiring watches the test's own folder, so the change that makes it look for devices
        // is produced here, after the pad exists.
        VirtualController::TouchDeviceFolder(Folder());
        return GameWindow::WaitUntil([&] { return keys->Pads().Count() == expected; }, 3000);
    }
    // The folder is touched after the pad is gone, mirroring PlugIn. The wait for a count of zero
    // matters to callers that go on to plug the pad in again.
    void Unplug() {
        pad.Unplug();
        VirtualController::TouchDeviceFolder(Folder());
        EXPECT_TRUE(GameWindow::WaitUntil([&] { return keys->Pads().Count() == 0; }, 3000));
    }
    // Presses the button until `done` holds (or a second has passed), then lets it go for long
    // enough that the release is seen with no game in play, when the controller is read only a
    // few times a second.
    bool Tap(Pad::Button button, const std::function<bool()>& done) {
        pad.Hold(button);
        // The outcome is taken while the button is still down, so the result tells what the press
        // did and not what followed the release.
        const bool seen = GameWindow::WaitUntil(done, 1000);
        pad.Release(button);
        GameWindow::Pump(300);
        return seen;
    }
    const Board& GameBoard() { return game->Play().GetBoard(); }

    QTemporaryDir folder;
    std::unique_ptr<GameWindow> game;
    std::unique_ptr<GamepadKeys> keys;
    Pad pad;
};

TEST_F(GamepadTest, AWholeGameFromTheControllerAlone) {
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    const auto& c = game->Controls();
    PlayControl& play = game->Play();

    ASSERT_TRUE(Tap(Pad::Start, [&] { return play.IsRunning(); }));
    GameWindow::Pump(20);
    EXPECT_FALSE(GameWindow::Visible(c.startButton));
    EXPECT_TRUE(GameWindow::Visible(c.pauseButton));
    EXPECT_EQ(StatusBarText(*game), u"Start");
    ASSERT_TRUE(game->WaitForFallingBrick());
    // Known, distinct colours let the top cell alone tell how often the brick was cycled.
    game->BoardForSetup().SetCurrentColours(1, 2, 3);

    // The rows run in order and build on one another. From entry column 4 the brick goes 3, 2, 3;
    // then three cycles turn the colours 1,2,3 into 2,3,1, then 3,1,2, then back to 1,2,3, so the
    // top cell reads 2, 3, 1.
    const struct {
        const char* name;
        Pad::Button button;
        int column;
        std::uint8_t top;
    } presses[] = {
        {"d-pad left", Pad::Left, 3, 1},   {"d-pad left", Pad::Left, 2, 1},
        {"d-pad right", Pad::Right, 3, 1}, {"d-pad up cycles", Pad::Up, 3, 2},
        {"X cycles", Pad::X, 3, 3},        {"Y cycles", Pad::Y, 3, 1},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        EXPECT_TRUE(Tap(press.button, [&] {
            return GameBoard().GetPosition().column == press.column &&
                   GameBoard().GetCurrentBrick().cells[0].colour == press.top;
        }));
    }
    const int row = GameBoard().GetPosition().row;
    // The test asks for a greater row, not exactly one more, because the brick also falls by
    // itself.
    EXPECT_TRUE(Tap(Pad::Down, [&] { return GameBoard().GetPosition().row > row; }));

    // A drops the brick: it lands at the bottom of its column.
    EXPECT_TRUE(Tap(Pad::A, [&] { return !play.IsBrickVisible(); }));
    // After three cycles the order is 1,2,3 from the top again, so in the empty column 3 the brick
    // fills rows 12 to 14 with 1 at the top and 3 on the bottom row.
    EXPECT_EQ(GameBoard().GetCell(3, 12), 1);
    EXPECT_EQ(GameBoard().GetCell(3, 14), 3);

    // The same button that started the game now pauses it, and the next press continues it.
    ASSERT_TRUE(Tap(Pad::Start, [&] { return play.IsPaused(); }));
    GameWindow::Pump(20);
    EXPECT_TRUE(GameWindow::Visible(c.continueButton));
    EXPECT_EQ(StatusBarText(*game), u"Pause");
    ASSERT_TRUE(Tap(Pad::Start, [&] { return !play.IsPaused(); }));
    GameWindow::Pump(20);
    EXPECT_TRUE(GameWindow::Visible(c.pauseButton));
    EXPECT_EQ(StatusBarText(*game), u"Continue");

    // The entry column filled: the next brick cannot enter and the game is over.
    for (int r = 1; r <= 14; ++r) {
        // The colours run 1,2,2,1,1,2,2 and so on down the column, so no three equal cells stand
        // on top of one another and the column is not cleared away.
        game->BoardForSetup().SetCell(4, r, static_cast<std::uint8_t>(1 + (r / 2) % 2));
    }
    ASSERT_TRUE(GameWindow::WaitUntil([&] { return !play.IsRunning(); }, 4000));
    GameWindow::Pump(50);
    EXPECT_TRUE(GameWindow::Visible(c.startButton));
    EXPECT_TRUE(Tap(Pad::Start, [&] { return play.IsRunning(); })) << "a new game";
}

// Puts the focus on a window that records its messages, so that the key downs made from the
// buttons can be checked themselves rather than through their effect on a brick.
TEST_F(GamepadTest, ButtonsReachTheFocusedWindowAsKeyDowns) {
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    RecordingWindow focused;
    // The recorder is a child of the game's main window, so focus can move to it without leaving
    // the game's top-level window.
    ASSERT_NE(focused.Create(TestWindowClass(), game->Main().hwnd, RECT{0, 0, 20, 20}, u"",
                             WS_CHILD | WS_VISIBLE, 0, 900),
              nullptr);
    SetFocus(focused.hwnd);
    GameWindow::Pump(20);
    ASSERT_EQ(GetFocus(), focused.hwnd);

    const struct {
        const char* name;
        Pad::Button button;
        WPARAM key;
    } cases[] = {
        {"d-pad left", Pad::Left, VK_LEFT},
        {"d-pad right", Pad::Right, VK_RIGHT},
        {"d-pad down", Pad::Down, VK_DOWN},
        {"d-pad up", Pad::Up, VK_UP},
        {"X", Pad::X, VK_UP},
        {"Y", Pad::Y, VK_UP},
        {"A", Pad::A, VK_SPACE},
        {"B outside the About box", Pad::B, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focused.Clear();
        pad.Hold(c.button);
        // The result is not needed, as the recorded messages are checked below. For B, which
        // should send nothing, the wait runs its full 400 ms and so gives a stray key time to show
        // up.
        GameWindow::WaitUntil([&] { return !focused.Of(WM_KEYDOWN).empty(); }, 400);
        pad.Release(c.button);
        GameWindow::Pump(300);
        const auto keys = focused.Of(WM_KEYDOWN);
        if (c.key == 0) {
            EXPECT_TRUE(keys.empty());
            continue;
        }
        // The button is let go as soon as the first key down is seen, so exactly one is expected,
        // with the repeat bit clear.
        ASSERT_EQ(keys.size(), 1U);
        EXPECT_EQ(keys[0].wParam, c.key);
        EXPECT_EQ(keys[0].lParam & KEY_REPEAT_BIT, 0);
    }

    // Held, Left repeats with the repeat bit set on every press after the first.
    focused.Clear();
    pad.Hold(Pad::Left);
    EXPECT_TRUE(GameWindow::WaitUntil([&] { return focused.Of(WM_KEYDOWN).size() >= 3; }, 2000));
    pad.Release(Pad::Left);
    GameWindow::Pump(50);
    const auto keys = focused.Of(WM_KEYDOWN);
    // More than three presses may have arrived before the release, so the loop covers whatever was
    // recorded: the bit is clear at index 0 and set from index 1 on.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].wParam, VK_LEFT);
        EXPECT_EQ((keys[i].lParam & KEY_REPEAT_BIT) != 0, i > 0);
    }
}

// Follows one brick through the changes of device: column 4 to 3 by the pad, 3 to 2 by the
// keyboard once the pad is gone, and back to 3 after the pad returns.
TEST_F(GamepadTest, PluggedInAndOutDuringAGame) {
    GameWindow::Click(game->Controls().startButton);
    ASSERT_TRUE(game->WaitForFallingBrick());
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    EXPECT_TRUE(Tap(Pad::Left, [&] { return GameBoard().GetPosition().column == 3; }));

    Unplug();
    EXPECT_TRUE(game->Play().IsRunning());
    GameWindow::PressKey(Qt::Key_Left);
    EXPECT_EQ(GameBoard().GetPosition().column, 2) << "the keyboard plays on";

    ASSERT_TRUE(PlugIn());
    EXPECT_TRUE(Tap(Pad::Right, [&] { return GameBoard().GetPosition().column == 3; }));
}

TEST_F(GamepadTest, HeldLeftRunsTheBrickToTheWall) {
    GameWindow::Click(game->Controls().startButton);
    ASSERT_TRUE(game->WaitForFallingBrick());
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    // This is the lowest signed 16-bit value, the stick fully to the left. Reaching column 1 from
    // entry column 4 takes three moves out of one hold.
    pad.StickX(-32768);
    EXPECT_TRUE(GameWindow::WaitUntil([&] { return GameBoard().GetPosition().column == 1; }, 2000))
        << "held, the stick repeats like a held key";
    pad.StickX(0);
}

TEST_F(GamepadTest, AWindowThePlayerIsNotLookingAtIgnoresTheController) {
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    pad.Hold(Pad::Start);
    GameWindow::Pump(400);
    // Start was held for 400 ms; had the other window lost activation meanwhile, the checks below
    // would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    pad.Release(Pad::Start);
    GameWindow::Pump(50);
    EXPECT_FALSE(game->Play().IsRunning());
    EXPECT_TRUE(GameWindow::Visible(game->Controls().startButton));

    other.hide();
    QWidget* frame = GameWindow::WidgetOf(game->Frame().hwnd);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    GameWindow::Pump(50);
    // The same press now starts a game, which shows that the inactive window was the reason it was
    // ignored before.
    EXPECT_TRUE(Tap(Pad::Start, [&] { return game->Play().IsRunning(); }));
}

// Finds the box among the visible top-level windows by its title, and gives null when none is
// shown.
QWidget* ShownAboutBox() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == QStringLiteral("About")) {
            return top;
        }
    }
    return nullptr;
}

TEST_F(GamepadTest, BClosesTheAboutBoxAsEscDoes) {
    ASSERT_TRUE(PlugIn()) << "no virtual controller";
    bool opened = false;
    bool startIgnored = false;
    bool closedByEsc = false;
    // The steps run inside the About box's own loop; the timers end with the test.
    QTimer startStep;
    QTimer closeStep;
    QTimer rescue;
    for (QTimer* timer : {&startStep, &closeStep, &rescue}) {
        timer->setSingleShot(true);
    }
    QObject::connect(&startStep, &QTimer::timeout, [&] {
        opened = ShownAboutBox() != nullptr;
        pad.Hold(Pad::Start);
        closeStep.start(400);
    });
    // Start has been down for 400 ms by now; the box must still be open and no game running. B is
    // then held and left down, to be released after the box has closed.
    QObject::connect(&closeStep, &QTimer::timeout, [&] {
        pad.Release(Pad::Start);
        startIgnored = ShownAboutBox() != nullptr && !game->Play().IsRunning();
        pad.Hold(Pad::B);
    });
    // Closes the box with Esc if B has not done so after three seconds, so that the test fails
    // instead of hanging in the box's loop.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (ShownAboutBox() != nullptr) {
            closedByEsc = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    });
    startStep.start(200);
    rescue.start(3000);
    // This call returns only when the box has closed, so the timers have to be started before it.
    GameWindow::PressKey(Qt::Key_F1);
    pad.Release(Pad::B);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(startIgnored) << "only B acts in the About box";
    EXPECT_FALSE(closedByEsc) << "B did not close the About box";
    EXPECT_EQ(ShownAboutBox(), nullptr);
    // B was still down when the box closed; this gives the game's window time to react to it
    // before the check.
    GameWindow::Pump(300);
    EXPECT_FALSE(game->Play().IsRunning()) << "the B press went on to the game";
}

// Run by the suite with a stand-in SDL first on the library path: one without the controller
// functions, one whose controller subsystem does not start.
TEST(GamepadWithoutSdl, TheKeyboardPlaysAsBefore) {
    if (std::getenv("ZOBREL_SDL_STAND_IN") == nullptr) {
        GTEST_SKIP() << "runs with a stand-in SDL";
    }
    QTemporaryDir folder;
    GameWindow game;
    GamepadKeys keys(game.Frame(), folder.path().toStdString());
    // A device change is reported here too: it must leave the count at zero and the keyboard play
    // below undisturbed.
    VirtualController::TouchDeviceFolder(folder.path().toStdString());
    GameWindow::Pump(300);
    EXPECT_FALSE(keys.Pads().Started());
    EXPECT_EQ(keys.Pads().Count(), 0);
    GameWindow::Click(game.Controls().startButton);
    ASSERT_TRUE(game.WaitForFallingBrick());
    GameWindow::PressKey(Qt::Key_Left);
    EXPECT_EQ(game.Play().GetBoard().GetPosition().column, 3);
    GameWindow::PressKey(Qt::Key_Space);
    EXPECT_FALSE(game.Play().IsBrickVisible());
}

} // namespace
