/*
 * Checks the order and timing of messages, timers, idle steps and key filters against a window
 * that records what it receives. The fixture clears the record after creating the window, so
 * counts start from nothing. Some tests install an answer for WM_APP to run code inside a handler;
 * what is posted there must wait until the handler has returned and Pump runs. Others run a
 * MessageLoop, which ends when a quit message is posted.
 */
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr UINT WM_GAMENOTIFY = WM_APP + 2;

class MessageQueueTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                  nullptr, 0),
                  nullptr);
        window.Clear();
    }
    // Lists the wParam values in order of arrival; the tests number their messages this way to
    // tell them apart.
    std::vector<WPARAM> Codes(UINT message) const {
        std::vector<WPARAM> codes;
        for (const auto& r : window.Of(message)) {
            codes.push_back(r.wParam);
        }
        return codes;
    }
    RecordingWindow window;
};

TEST_F(MessageQueueTest, PostedMessagesWaitForTheHandlerAndKeepTheirOrder) {
    window.answers[WM_APP] = [this](WPARAM, LPARAM, bool&) {
        PostMessageW(window.hwnd, WM_GAMENOTIFY, 11, 0);
        PostMessageW(window.hwnd, WM_GAMENOTIFY, 2, 0);
        // Sent: handled before the call returns, ahead of the posted ones.
        SendMessageW(window.hwnd, WM_GAMENOTIFY, 1, 0);
        EXPECT_EQ(Codes(WM_GAMENOTIFY), (std::vector<WPARAM>{1}));
        return LRESULT{0};
    };
    SendMessageW(window.hwnd, WM_APP, 0, 0);
    Pump();
    // The larger number was posted first and stays first, so the order is that of posting and not
    // of value.
    EXPECT_EQ(Codes(WM_GAMENOTIFY), (std::vector<WPARAM>{1, 11, 2}));
}

TEST_F(MessageQueueTest, TimersKeepTheirIdsAndStopWhenKilled) {
    EXPECT_EQ(SetTimer(window.hwnd, 1, 1000, nullptr), 1U);
    EXPECT_EQ(SetTimer(window.hwnd, 7, 20, nullptr), 7U);
    // Setting id 1 again replaces its period.
    SetTimer(window.hwnd, 1, 20, nullptr);
    // In 150 ms a 20 ms timer has room for about seven ticks; two are required, which leaves slack
    // for a slow machine. With its first period of 1000 ms, id 1 would not have fired at all.
    Pump(150);
    const auto ids = Codes(WM_TIMER);
    EXPECT_GE(std::count(ids.begin(), ids.end(), WPARAM{1}), 2);
    EXPECT_GE(std::count(ids.begin(), ids.end(), WPARAM{7}), 2);
    EXPECT_TRUE(KillTimer(window.hwnd, 1));
    EXPECT_TRUE(KillTimer(window.hwnd, 7));
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(window.hwnd, 7));
    window.Clear();
    Pump(60);
    EXPECT_TRUE(window.Of(WM_TIMER).empty());
}

TEST_F(MessageQueueTest, PeriodsBelowTenMillisecondsRunAtTen) {
    SetTimer(window.hwnd, 3, 1, nullptr);
    const DWORD start = GetTickCount();
    Pump(100);
    // The time is measured because Pump may run longer than asked, and the limit on ticks must
    // grow with it.
    const DWORD elapsed = GetTickCount() - start;
    KillTimer(window.hwnd, 3);
    const auto ticks = window.Of(WM_TIMER).size();
    EXPECT_GE(ticks, 1U);
    // For 104 ms the limit is 104 / 10 + 1 = 11 ticks, while a timer that really ran every
    // millisecond could reach about 100.
    EXPECT_LE(ticks, elapsed / 10 + 1);
}

TEST_F(MessageQueueTest, SleepHandlesNothingAndInputWaits) {
    LiveWindow(window.hwnd)->widget->show();
    window.answers[WM_APP] = [this](WPARAM, LPARAM, bool&) {
        QCoreApplication::postEvent(LiveWindow(window.hwnd)->widget,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
        PostMessageW(window.hwnd, WM_GAMENOTIFY, 12, 0);
        // A key event and a posted message are both waiting now; a Sleep that ran the event loop
        // would deliver them inside this handler.
        Sleep(50);
        EXPECT_TRUE(window.Of(WM_KEYDOWN).empty());
        EXPECT_TRUE(window.Of(WM_GAMENOTIFY).empty());
        return LRESULT{0};
    };
    SendMessageW(window.hwnd, WM_APP, 0, 0);
    Pump();
    EXPECT_EQ(window.Of(WM_KEYDOWN).size(), 1U);
    EXPECT_EQ(window.Of(WM_GAMENOTIFY).size(), 1U);
}

class CountingIdle : public IdleHandler {
public:
    explicit CountingIdle(std::function<void()> onIdle) : onIdle_(std::move(onIdle)) {}
    bool OnIdle() override {
        ++calls;
        onIdle_();
        // With false returned, the loop test sees one call per burst of messages, not a steady
        // stream of calls.
        return false;
    }
    int calls = 0;

private:
    std::function<void()> onIdle_;
};

TEST_F(MessageQueueTest, IdleStepsRunOnceTheQueueIsEmptyAndQuitEndsTheLoop) {
    MessageLoop loop;
    std::vector<std::size_t> handledAtIdle;
    CountingIdle idle([&] {
        handledAtIdle.push_back(window.Of(WM_GAMENOTIFY).size());
        // The first idle call comes after three messages and the second after the one posted 50 ms
        // later. Quitting on the second gives exactly two entries, 3 and 4.
        if (handledAtIdle.size() == 2) {
            PostQuitMessage(3);
        }
    });
    loop.AddIdleStep(&idle);
    // The timer fires only once the loop is running, so the messages are posted from inside it.
    QTimer::singleShot(0, [this] {
        for (WPARAM code : {1, 2, 11}) {
            PostMessageW(window.hwnd, WM_GAMENOTIFY, code, 0);
        }
    });
    QTimer::singleShot(50, [this] { PostMessageW(window.hwnd, WM_GAMENOTIFY, 12, 0); });
    EXPECT_EQ(loop.Run(), 3);
    // The idle step was declared after the loop and is destroyed before it, so it is taken out
    // first.
    loop.RemoveIdleStep(&idle);
    ASSERT_EQ(handledAtIdle.size(), 2U);
    EXPECT_EQ(handledAtIdle[0], 3U);
    EXPECT_EQ(handledAtIdle[1], 4U);
}

TEST_F(MessageQueueTest, QuitPostedBeforeRunEndsItAtOnce) {
    MessageLoop loop;
    // A quit posted before the loop starts must be kept, or Run would wait without end.
    PostQuitMessage(1);
    EXPECT_EQ(loop.Run(), 1);
}

class SwallowKey : public MessageFilter {
public:
    bool PreTranslateMessage(MSG& message) override {
        // Recorded before the decision, so swallowed keys are listed too.
        seen.push_back(message.wParam);
        return message.wParam == 'S';
    }
    std::vector<WPARAM> seen;
};

TEST_F(MessageQueueTest, MessageFiltersSeeKeysFirstAndCanSwallowThem) {
    MessageLoop loop;
    SwallowKey filter;
    loop.AddMessageFilter(&filter);
    ASSERT_TRUE(ShowAndActivate(window.hwnd));
    QWidget* widget = LiveWindow(window.hwnd)->widget;
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier);
    // The events go straight to the widget while the loop is not running, so the filter must work
    // without Run.
    QCoreApplication::sendEvent(widget, &s);
    QCoreApplication::sendEvent(widget, &n);
    loop.RemoveMessageFilter(&filter);
    EXPECT_EQ(filter.seen, (std::vector<WPARAM>{'S', 'N'}));
    EXPECT_EQ(Codes(WM_KEYDOWN), (std::vector<WPARAM>{'N'}));
}

} // namespace
