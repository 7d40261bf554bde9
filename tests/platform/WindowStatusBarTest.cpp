/*
 * Drives a status bar through window messages and checks the Qt widget behind it. The fixture's
 * frame passes each WM_SIZE on to the bar, so resizing the frame also lays out the bar. Texts are
 * read back from the QStatusBar, which shows either a message of its own or the label of the first
 * part.
 */
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QLabel>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

class WindowStatusBarTest : public testing::Test {
protected:
    void SetUp() override {
        // The bar takes its place only when told of a size. Leaving handled false makes the
        // message count as unanswered by the frame.
        frame.answers[WM_SIZE] = [this](WPARAM wParam, LPARAM lParam, bool& handled) {
            SendMessageW(bar, WM_SIZE, wParam, lParam);
            handled = false;
            return LRESULT{0};
        };
        ASSERT_NE(frame.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, 0),
                  nullptr);
        bar = CreateStatusWindowW(0x56000100, u"Ready", frame.hwnd, 59393);
        ASSERT_NE(bar, nullptr);
        ShowWindow(frame.hwnd, SW_SHOW);
        Pump();
    }
    QStatusBar* Widget() const { return qobject_cast<QStatusBar*>(LiveWindow(bar)->widget); }
    QString Shown() const {
        if (!Widget()->currentMessage().isEmpty()) {
            return Widget()->currentMessage();
        }
        // An empty message looks the same as none, so the label's own visibility decides here;
        // isVisibleTo() works even while the window itself is not on screen.
        const auto* part = Widget()->findChild<QLabel*>(QStringLiteral("part0"));
        return part->isVisibleTo(Widget()) ? part->text() : QString();
    }
    RecordingWindow frame;
    HWND bar = nullptr;
};

TEST_F(WindowStatusBarTest, LiesAlongTheBottomOfItsParentWhenToldOfASize) {
    RECT client{};
    RECT barRect{};
    RECT frameRect{};
    MoveWindow(frame.hwnd, 0, 0, 500, 360, TRUE);
    GetClientRect(frame.hwnd, &client);
    GetWindowRect(bar, &barRect);
    GetWindowRect(frame.hwnd, &frameRect);
    const QPoint origin = LiveWindow(frame.hwnd)->widget->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(barRect.left, origin.x());
    // A client rectangle starts at 0,0, so its right edge is the width; the bar's rectangle is in
    // screen coordinates and needs origin for its position.
    EXPECT_EQ(barRect.right - barRect.left, client.right);
    EXPECT_EQ(barRect.bottom, origin.y() + client.bottom);
    EXPECT_GT(barRect.bottom - barRect.top, 0);
    EXPECT_TRUE(Widget()->isSizeGripEnabled());
}

TEST_F(WindowStatusBarTest, SimpleModeShowsItsOwnTextAndLeavingItRestoresTheParts) {
    EXPECT_EQ(Shown(), QString("Ready"));
    SetWindowTextW(bar, u"Start");
    EXPECT_EQ(Shown(), QString("Start"));
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID,
                 reinterpret_cast<LPARAM>(u"Change the window position"));
    EXPECT_EQ(Shown(), QString("Change the window position"));
    // Part texts set meanwhile wait until simple mode ends.
    SetWindowTextW(bar, u"Pause");
    EXPECT_EQ(Shown(), QString("Change the window position"));
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(Shown(), QString("Pause"));
    // An empty simple text (a highlighted pop-up title's prompt) shows an empty bar.
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u""));
    // The message is empty, so Shown() falls through to part0, which must be hidden although it
    // holds "Pause".
    EXPECT_EQ(Shown(), QString());
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(Shown(), QString("Pause"));
}

} // namespace
