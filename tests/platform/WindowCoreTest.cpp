/*
 * Drives the Win32-style window calls on live windows and checks the messages, handles and
 * geometry that come back. Tests start from a new top-level frame that is still hidden, and most
 * put children in it: through a RecordingWindow where messages or answers matter, or straight
 * through CreateWindowExW where only geometry or visibility does. The sizes passed in are outer
 * sizes, while WM_SIZE and GetClientRect report the client area, so expected numbers differ by the
 * borders. The resize and minimize tests clear the record first, so that messages from creation
 * are not counted.
 */
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE;

class WindowCoreTest : public testing::Test {
protected:
    // The fatal assertion matters here: when the frame cannot be created, the test body is skipped
    // instead of running on a null handle.
    void SetUp() override {
        ASSERT_NE(frame.CreateEx(0, TestWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW, 50, 50, 300,
                                 200, nullptr, 0),
                  nullptr);
    }
    // Outlives the recorders declared inside a test body, since the fixture is destroyed after the
    // body's locals.
    RecordingWindow frame;
};

TEST_F(WindowCoreTest, CreationSendsCreateThenSizeWithTheClientSize) {
    RecordingWindow child;
    int seenWidth = 0;
    // WM_CREATE carries the outer width as it was asked for, 110 - 10 = 100, before the border is
    // taken off.
    child.answers[WM_CREATE] = [&](WPARAM, LPARAM lParam, bool&) {
        seenWidth = reinterpret_cast<const CREATESTRUCTW*>(lParam)->cx;
        return LRESULT{0};
    };
    ASSERT_NE(child.Create(TestWindowClass(), frame.hwnd, RECT{10, 10, 110, 60}, u"",
                           ChildStyle | WS_BORDER, 0, 7),
              nullptr);
    EXPECT_EQ(child.Sequence({WM_CREATE, WM_SIZE}), (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    EXPECT_EQ(seenWidth, 100);
    const auto sizes = child.Of(WM_SIZE);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    // The one-pixel border comes off both sides: 100 - 2 = 98 wide and 50 - 2 = 48 high.
    EXPECT_EQ(LOWORD(sizes[0].lParam), 98);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 48);
    EXPECT_EQ(GetDlgItem(frame.hwnd, 7), child.hwnd);
    EXPECT_EQ(GetParent(child.hwnd), frame.hwnd);
}

TEST_F(WindowCoreTest, CreateAnswerMinusOneRefusesTheWindow) {
    RecordingWindow child;
    // Answering WM_CREATE with -1 vetoes the window, so creation returns null and the recorder is
    // left without a handle. An unregistered class name gives the same null result.
    child.answers[WM_CREATE] = [](WPARAM, LPARAM, bool&) { return LRESULT{-1}; };
    EXPECT_EQ(child.Create(TestWindowClass(), frame.hwnd, RECT{0, 0, 10, 10}, u"", ChildStyle),
              nullptr);
    EXPECT_EQ(child.hwnd, nullptr);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", ChildStyle, 0, 0, 1, 1, frame.hwnd, 0,
                              nullptr, nullptr),
              nullptr);
}

TEST_F(WindowCoreTest, SizeMessageOnlyWhenTheSizeChanges) {
    RecordingWindow child;
    child.Create(TestWindowClass(), frame.hwnd, RECT{0, 0, 100, 100}, u"", ChildStyle | WS_BORDER);
    child.Clear();
    // Moves the child but keeps it at 100 by 100, so no WM_SIZE may follow.
    MoveWindow(child.hwnd, 20, 20, 100, 100, TRUE);
    EXPECT_TRUE(child.Of(WM_SIZE).empty());
    MoveWindow(child.hwnd, 20, 20, 120, 90, TRUE);
    ASSERT_EQ(child.Of(WM_SIZE).size(), 1U);
    EXPECT_EQ(LOWORD(child.Of(WM_SIZE)[0].lParam), 118);
    EXPECT_EQ(HIWORD(child.Of(WM_SIZE)[0].lParam), 88);
    // SWP_NOSIZE makes the call ignore the zero width and height, so the count stays at the one
    // message from the real resize.
    SetWindowPos(child.hwnd, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(child.Of(WM_SIZE).size(), 1U);
}

TEST_F(WindowCoreTest, ClientAreaLiesInsideBorderAndClientEdge) {
    struct Case {
        const char* label;
        DWORD style;
        DWORD exStyle;
        // Pixels lost on each side. The two edges add up: with both, 1 + 2 = 3, which leaves 88 -
        // 6 = 82.
        int inset;
    };
    for (const Case& c : {Case{"plain", 0, 0, 0}, Case{"border", WS_BORDER, 0, 1},
                          Case{"client edge", 0, WS_EX_CLIENTEDGE, 2},
                          Case{"both", WS_BORDER, WS_EX_CLIENTEDGE, 3}}) {
        SCOPED_TRACE(c.label);
        HWND child = CreateWindowExW(c.exStyle, TestWindowClass(), u"", ChildStyle | c.style, 10,
                                     20, 88, 88, frame.hwnd, 0, nullptr, nullptr);
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, 88 - 2 * c.inset);
        EXPECT_EQ(client.bottom, 88 - 2 * c.inset);
        // Goes the other way, from client size back to outer size. With both edges, 0..82 grows to
        // -3..85, which is 88 again; the left edge turns negative, so the width has to be taken as
        // a difference.
        RECT adjusted{0, 0, client.right, client.bottom};
        AdjustWindowRectEx(&adjusted, ChildStyle | c.style, FALSE, c.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 88);
        DestroyWindow(child);
    }
}

TEST_F(WindowCoreTest, ChildrenOfABorderedWindowSitInItsClientCoordinates) {
    HWND outer = CreateWindowExW(0, TestWindowClass(), u"", ChildStyle | WS_BORDER, 10, 10, 100,
                                 100, frame.hwnd, 0, nullptr, nullptr);
    HWND inner = CreateWindowExW(0, TestWindowClass(), u"", ChildStyle, 0, 0, 10, 10, outer, 0,
                                 nullptr, nullptr);
    RECT outerRect{};
    RECT innerRect{};
    GetWindowRect(outer, &outerRect);
    GetWindowRect(inner, &innerRect);
    // The inner window was placed at 0,0, which means the parent's client origin, one pixel inside
    // its border.
    EXPECT_EQ(innerRect.left - outerRect.left, 1);
    EXPECT_EQ(innerRect.top - outerRect.top, 1);
}

TEST_F(WindowCoreTest, ShowWindowHidesAndShowsChildren) {
    HWND hidden = CreateWindowExW(0, u"BUTTON", u"Cancel", WS_CHILD, 0, 0, 88, 25, frame.hwnd, 102,
                                  nullptr, nullptr);
    // A child counts as visible only while its parents are too, so the frame is shown first. The
    // button lacks WS_VISIBLE and stays hidden.
    ShowWindow(frame.hwnd, SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(hidden));
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded:
    // false here, true when hiding it below.
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(GetWindowLongW(hidden, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(ShowWindow(hidden, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hidden));
}

TEST_F(WindowCoreTest, DestroyingAParentDestroysItsChildrenAfterIt) {
    // Declared before the recorders because their answers hold a reference to it.
    std::vector<HWND> order;
    RecordingWindow parent;
    RecordingWindow child;
    parent.answers[WM_DESTROY] = [&](WPARAM, LPARAM, bool&) {
        // Reads the handle during WM_DESTROY, so the recorder must still have it then; it is null
        // only once destruction is over.
        order.push_back(parent.hwnd);
        return LRESULT{0};
    };
    child.answers[WM_DESTROY] = [&](WPARAM, LPARAM, bool&) {
        order.push_back(child.hwnd);
        return LRESULT{0};
    };
    HWND parentWindow =
        parent.Create(TestWindowClass(), frame.hwnd, RECT{0, 0, 50, 50}, u"", ChildStyle);
    HWND childWindow =
        child.Create(TestWindowClass(), parentWindow, RECT{0, 0, 5, 5}, u"", ChildStyle);
    // Leaves a timer running, so the child is destroyed with one still set.
    SetTimer(childWindow, 1, 10, nullptr);
    EXPECT_TRUE(DestroyWindow(parentWindow));
    EXPECT_EQ(order, (std::vector<HWND>{parentWindow, childWindow}));
    EXPECT_FALSE(IsWindow(parentWindow));
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(child.hwnd, nullptr);
    // Stale handles must fail quietly: destroying and posting return false, and sending returns 0.
    EXPECT_FALSE(DestroyWindow(parentWindow));
    EXPECT_FALSE(PostMessageW(childWindow, WM_APP, 0, 0));
    EXPECT_EQ(SendMessageW(childWindow, WM_APP, 0, 0), 0);
}

TEST_F(WindowCoreTest, CloseDestroysByDefault) {
    // The frame has no answer for WM_CLOSE, so the default handling runs and destroys it.
    SendMessageW(frame.hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame.hwnd));
    EXPECT_EQ(frame.Of(WM_DESTROY).size(), 1U);
}

TEST_F(WindowCoreTest, WindowTextAndStyleRoundTrip) {
    SetWindowTextW(frame.hwnd, u"Velk Zobrel 1.0");
    char16_t buffer[8] = {};
    // Eight units hold seven characters and the terminator, so the text is cut to "Velk Zo" while
    // the widget keeps the full title.
    EXPECT_EQ(GetWindowTextW(frame.hwnd, buffer, 8), 7);
    EXPECT_EQ(std::u16string(buffer), u"Velk Zo");
    EXPECT_EQ(LiveWindow(frame.hwnd)->widget->windowTitle(), QString("Velk Zobrel 1.0"));
    const LONG style = GetWindowLongW(frame.hwnd, GWL_STYLE);
    // SetWindowLongW returns the style as it was before the change.
    EXPECT_EQ(SetWindowLongW(frame.hwnd, GWL_STYLE, style | WS_CLIPCHILDREN), style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(frame.hwnd, GWL_STYLE)),
              static_cast<DWORD>(style) | WS_CLIPCHILDREN);
}

TEST_F(WindowCoreTest, TopLevelSizeTypesFollowMinimizingAndRestoring) {
    ShowWindow(frame.hwnd, SW_SHOW);
    Pump();
    frame.Clear();
    ShowWindow(frame.hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_FALSE(frame.Of(WM_SIZE).empty());
    // Looks at the last message, as more than one may arrive on the way to the final state.
    EXPECT_EQ(frame.Of(WM_SIZE).back().wParam, SIZE_MINIMIZED);
    frame.Clear();
    ShowWindow(frame.hwnd, SW_RESTORE);
    Pump();
    // Restoring reports the size again even though it did not change.
    ASSERT_FALSE(frame.Of(WM_SIZE).empty());
    EXPECT_EQ(frame.Of(WM_SIZE).back().wParam, SIZE_RESTORED);
    RECT client{};
    GetClientRect(frame.hwnd, &client);
    EXPECT_EQ(LOWORD(frame.Of(WM_SIZE).back().lParam), client.right);
}

TEST_F(WindowCoreTest, AdjustedTopLevelRectangleGivesTheAskedClientSize) {
    // The second round repeats the check on the visible frame, where the client size must come out
    // the same.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) {
            ShowWindow(frame.hwnd, SW_SHOW);
            Pump();
        }
        // Starts from the wanted client size. No frame thickness is written down; the outer size
        // comes from the adjusted rectangle.
        RECT rect{0, 0, 533, 670};
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        MoveWindow(frame.hwnd, 10, 10, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        RECT client{};
        GetClientRect(frame.hwnd, &client);
        EXPECT_EQ(client.right, 533);
        EXPECT_EQ(client.bottom, 670);
        RECT outer{};
        GetWindowRect(frame.hwnd, &outer);
        EXPECT_EQ(outer.right - outer.left, rect.right - rect.left);
    }
}

} // namespace
