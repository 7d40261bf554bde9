/*
 * Drives a gamepad reader with virtual controllers and checks which presses reach a listener. The
 * fixture builds the reader on a window, a recording listener and a temporary folder, and a test
 * touches that folder to announce that a device came or went. Tests then wait or pump so that
 * events are handled, and read the listener's record afterwards. Presses are expected only while
 * the fixture's window is active, so SetUp activates it before the reader is made.
 */
#include "platform/input/Gamepads.h"

#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"
#include "tests/platform/support/VirtualController.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The time is in milliseconds on the listener's own clock, which starts when the listener is
// built, so only the difference between two presses means anything.
struct Press {
    GamepadButton button;
    bool repeat;
    qint64 at;
};

class RecordingListener : public GamepadListener {
public:
    RecordingListener() { clock.start(); }
    void OnGamepadPress(GamepadButton button, bool repeat) override {
        presses.push_back({button, repeat, clock.elapsed()});
    }
    std::vector<Press> presses;
    QElapsedTimer clock;
};

// Tests the condition about every 5 ms and runs the event loop in between, which is what lets it
// become true. The condition is tested before the clock, so one that already holds costs no wait.
// False means that more than timeoutMs passed without it.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

class GamepadsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(window.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, 0),
                  nullptr);
        ASSERT_TRUE(ShowAndActivate(window.hwnd));
        pads = std::make_unique<Gamepads>(window.hwnd, listener, Folder());
    }
    // The reader goes first, while the window, listener and folder it was built on still exist.
    void TearDown() override { pads.reset(); }

    std::string Folder() const { return folder.path().toStdString(); }
    // Plugs the controller in as the kernel would report it, and waits until it is open.
    bool PlugIn(VirtualController& pad, int expectedCount = 1) {
        pad.Plug();
        // Without a virtual device there is nothing to wait for, so the caller's assertion fails
        // at once instead of after the timeout.
        if (!pad.Plugged()) {
            return false;
        }
        // The touch follows the plug, so the device is already there when the folder change is
        // noticed.
        VirtualController::TouchDeviceFolder(Folder());
        // The expected count is the total of open controllers, not the number added: plugging in a
        // second one needs 2.
        return WaitUntil([&] { return pads->Count() == expectedCount; });
    }
    // Holds the button until the listener heard it, then lets it go.
    bool Tap(VirtualController& pad, VirtualController::Button button) {
        // Taken before the button goes down, so that presses already recorded do not pass for this
        // one.
        const std::size_t before = listener.presses.size();
        pad.Hold(button);
        const bool heard = WaitUntil([&] { return listener.presses.size() > before; });
        // Released even when nothing was heard, so that a failed tap leaves no button held for the
        // next step.
        pad.Release(button);
        Pump(20);
        return heard;
    }

    QTemporaryDir folder;
    RecordingWindow window;
    RecordingListener listener;
    std::unique_ptr<Gamepads> pads;
};

TEST_F(GamepadsTest, SdlStartsOnlyWhileAControllerMayBeThere) {
    EXPECT_FALSE(pads->Started()) << "nothing was plugged in";
    // A device that is no controller: SDL starts, finds none and is shut down again.
    VirtualController::TouchDeviceFolder(Folder());
    EXPECT_TRUE(WaitUntil([&] { return pads->Started(); }));
    // The shutdown gets 4 seconds, longer than the default wait of 3.
    EXPECT_TRUE(WaitUntil([&] { return !pads->Started(); }, 4000));

    VirtualController pad;
    ASSERT_TRUE(PlugIn(pad)) << "no virtual controller";
    pad.Unplug();
    VirtualController::TouchDeviceFolder(Folder());
    EXPECT_TRUE(WaitUntil([&] { return pads->Count() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return !pads->Started(); }, 4000));
    EXPECT_TRUE(listener.presses.empty());
}

TEST_F(GamepadsTest, EachButtonIsOnePress) {
    VirtualController pad;
    ASSERT_TRUE(PlugIn(pad)) << "no virtual controller";
    const struct {
        VirtualController::Button held;
        GamepadButton heard;
    } cases[] = {
        {VirtualController::A, GamepadButton::A},
        {VirtualController::B, GamepadButton::B},
        {VirtualController::X, GamepadButton::X},
        {VirtualController::Y, GamepadButton::Y},
        {VirtualController::Start, GamepadButton::Start},
        {VirtualController::Up, GamepadButton::Up},
        {VirtualController::Down, GamepadButton::Down},
        {VirtualController::Left, GamepadButton::Left},
        {VirtualController::Right, GamepadButton::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heard));
        listener.presses.clear();
        pad.Hold(c.held);
        ASSERT_TRUE(WaitUntil([&] { return !listener.presses.empty(); }));
        // Held well past the repeat delay: a button that does not repeat says it once.
        Pump(600);
        pad.Release(c.held);
        Pump(20);
        // An exact count: a second press during the 600 ms hold or on the release fails here.
        ASSERT_EQ(listener.presses.size(), 1U);
        EXPECT_EQ(listener.presses[0].button, c.heard);
        EXPECT_FALSE(listener.presses[0].repeat);
    }
}

TEST_F(GamepadsTest, ATapBetweenTwoReadsIsAPress) {
    VirtualController pad;
    ASSERT_TRUE(PlugIn(pad)) << "no virtual controller";
    Pump(300);
    for (int tap = 0; tap < 2; ++tap) {
        pad.Hold(VirtualController::Start);
        // Updating SDL directly takes in the button down, and the next update takes it in up
        // again, with no pumping in between. Code that looked only at the current state afterwards
        // would find the button up and miss the tap.
        VirtualController::SdlUpdate();
        pad.Release(VirtualController::Start);
        VirtualController::SdlUpdate();
    }
    ASSERT_TRUE(WaitUntil([&] { return listener.presses.size() >= 2; }));
    // Two presses have arrived by now; the extra time would let a surplus one show up before the
    // exact count.
    Pump(300);
    ASSERT_EQ(listener.presses.size(), 2U);
    EXPECT_EQ(listener.presses[1].button, GamepadButton::Start);
    EXPECT_FALSE(listener.presses[1].repeat);
}

TEST_F(GamepadsTest, HeldRepeatingButtonRepeatsAfterTheDelay) {
    // Repeating is set by the button heard, not by its source, so the stick pushed to the right
    // repeats under the setting for Right.
    pads->SetRepeating(GamepadButton::Left, true);
    pads->SetRepeating(GamepadButton::Right, true);
    VirtualController pad;
    ASSERT_TRUE(PlugIn(pad)) << "no virtual controller";
    const struct {
        const char* name;
        std::function<void(bool)> hold;
        GamepadButton heard;
    } cases[] = {
        {"d-pad", [&](bool on) { on ? pad.Hold(pad.Left) : pad.Release(pad.Left); },
         GamepadButton::Left},
        {"stick", [&](bool on) { pad.StickX(on ? 30000 : 0); }, GamepadButton::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.presses.clear();
        c.hold(true);
        // Three entries are the first press and two repeats, enough to check the delay and the
        // repeat flags.
        ASSERT_TRUE(WaitUntil([&] { return listener.presses.size() >= 3; }));
        c.hold(false);
        // The release gets 50 ms to be noticed before the count is taken; from then on it must not
        // grow.
        Pump(50);
        const std::size_t count = listener.presses.size();
        Pump(200);
        EXPECT_EQ(listener.presses.size(), count) << "repeats after the release";
        EXPECT_FALSE(listener.presses[0].repeat);
        // The listener stamps each press after its delivery, and the first delivery can take a
        // few milliseconds longer than the next (under the sanitizers it did: 499).
        EXPECT_GE(listener.presses[1].at - listener.presses[0].at, 495);
        for (std::size_t i = 0; i < listener.presses.size(); ++i) {
            EXPECT_EQ(listener.presses[i].button, c.heard);
            EXPECT_EQ(listener.presses[i].repeat, i > 0);
        }
    }
    // Inside the dead zone the stick is at rest.
    listener.presses.clear();
    pad.StickX(-6000);
    Pump(300);
    pad.StickX(0);
    EXPECT_TRUE(listener.presses.empty());
}

TEST_F(GamepadsTest, AnInactiveWindowHearsNothing) {
    VirtualController pad;
    ASSERT_TRUE(PlugIn(pad)) << "no virtual controller";
    RecordingWindow other;
    ASSERT_NE(other.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 320, 0, 300, 200,
                             nullptr, 0),
              nullptr);
    // Activating the second window takes the activation away from the one the reader was given.
    ASSERT_TRUE(ShowAndActivate(other.hwnd));
    pad.Hold(VirtualController::A);
    Pump(400);
    EXPECT_TRUE(listener.presses.empty());

    // A button still held from before is no press once the window is active again.
    ASSERT_TRUE(ShowAndActivate(window.hwnd));
    Pump(400);
    EXPECT_TRUE(listener.presses.empty());
    pad.Release(VirtualController::A);
    EXPECT_TRUE(Tap(pad, VirtualController::B));
    // Exactly one entry, from B: neither regaining activation nor letting go of A added one.
    ASSERT_EQ(listener.presses.size(), 1U);
    EXPECT_EQ(listener.presses[0].button, GamepadButton::B);
}

TEST_F(GamepadsTest, EveryControllerActsAndOneCanLeave) {
    VirtualController first;
    ASSERT_TRUE(PlugIn(first, 1)) << "no virtual controller";
    VirtualController second;
    ASSERT_TRUE(PlugIn(second, 2));
    pads->SetQuickResponse(true);
    EXPECT_TRUE(Tap(first, VirtualController::A));
    EXPECT_TRUE(Tap(second, VirtualController::Y));
    first.Unplug();
    // No folder touch here: the count must drop without one while the other controller stays open.
    ASSERT_TRUE(WaitUntil([&] { return pads->Count() == 1; }));
    EXPECT_TRUE(Tap(second, VirtualController::X));
    // Both controllers report to the same listener, so the list shows their presses in the order
    // of the taps.
    ASSERT_EQ(listener.presses.size(), 3U);
    EXPECT_EQ(listener.presses[0].button, GamepadButton::A);
    EXPECT_EQ(listener.presses[1].button, GamepadButton::Y);
    EXPECT_EQ(listener.presses[2].button, GamepadButton::X);
}

} // namespace
