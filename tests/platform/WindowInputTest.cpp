/*
 * Feeds Qt key and mouse events, and window messages, to windows created through the Win32-style
 * calls, and checks which messages their procedures receive. A frame and a bordered child view
 * record what reaches them; a case sends input to the widget behind a handle, or a message to the
 * handle itself, and reads the record back with Of. Key cases set the focus and pump the queue
 * before they send anything. The later cases put the toolkit's own dialogs over the frame and
 * check where keys go while those run and once they end.
 */
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/routing/KeyRouting.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE;

// The frame comes first because the view needs its handle as parent. A fatal failure in SetUp
// keeps the test body from running, so the cases use both handles without checking them again.
class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(frame.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, 0),
                  nullptr);
        ASSERT_NE(view.Create(TestWindowClass(), frame.hwnd, RECT{15, 15, 215, 215}, u"",
                              ChildStyle | WS_BORDER, 0, 100),
                  nullptr);
        // Done last, so that the view already exists when its frame is activated and a later
        // SetFocus on it acts inside an active window.
        ASSERT_TRUE(ShowAndActivate(frame.hwnd));
    }
    // The handle must name a live window: LiveWindow gives null for a dead one, and its result is
    // dereferenced here at once.
    static QWidget* Widget(HWND hwnd) { return LiveWindow(hwnd)->widget; }
    // Delivers the event to the widget before returning, so the record can be read without
    // pumping. Unlike QTest::keyClick it sends a press or a release alone and lets the caller set
    // the auto-repeat flag.
    static void Key(HWND target, Qt::Key key, QEvent::Type type = QEvent::KeyPress,
                    bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(Widget(target), &event);
    }
    RecordingWindow frame;
    RecordingWindow view;
};

TEST_F(WindowInputTest, FocusedWindowGetsSetFocusAndVirtualKeys) {
    SetFocus(view.hwnd);
    Pump();
    EXPECT_EQ(GetFocus(), view.hwnd);
    // The view's record has not been cleared since creation, so a count of one also shows that
    // activating the frame did not already give the view the focus.
    EXPECT_EQ(view.Of(WM_SETFOCUS).size(), 1U);
    // Focus and activation differ: the child has the keyboard while its top-level window is the
    // active one.
    EXPECT_EQ(GetActiveWindow(), frame.hwnd);
    struct Case {
        Qt::Key key;
        WPARAM code;
    };
    // A letter or digit has its own character as virtual key code, capital for letters. The
    // function keys are numbered in sequence, so F5 is VK_F1 + 4.
    const Case cases[] = {{Qt::Key_Left, VK_LEFT},
                          {Qt::Key_Right, VK_RIGHT},
                          {Qt::Key_Up, VK_UP},
                          {Qt::Key_Down, VK_DOWN},
                          {Qt::Key_Space, VK_SPACE},
                          {Qt::Key_Escape, VK_ESCAPE},
                          {Qt::Key_Return, VK_RETURN},
                          {Qt::Key_Tab, VK_TAB},
                          {Qt::Key_A, 'A'},
                          {Qt::Key_7, '7'},
                          {Qt::Key_F5, VK_F1 + 4}};
    for (const Case& c : cases) {
        // A click is a press and a release. The 11 keys therefore give 22 events, of which 11 may
        // show up as WM_KEYDOWN.
        QTest::keyClick(Widget(view.hwnd), c.key);
    }
    const auto downs = view.Of(WM_KEYDOWN);
    // Fatal, because the loop below runs to downs.size() and uses the same index into cases.
    ASSERT_EQ(downs.size(), std::size(cases));
    for (std::size_t i = 0; i < downs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(downs[i].wParam, cases[i].code);
        EXPECT_EQ(downs[i].lParam & KEY_REPEAT_BIT, 0);
    }
    // A key goes to the focused child alone; the default handling must not hand WM_KEYDOWN up to
    // the parent.
    EXPECT_TRUE(frame.Of(WM_KEYDOWN).empty());
}

// One first press and three repeated ones make four key-downs, and the four releases add none. The
// repeat bit is clear in the first and set in the other three.
TEST_F(WindowInputTest, HeldKeyGivesRepeatedKeyDownsAndReleasesAreNotKeyDowns) {
    SetFocus(view.hwnd);
    Pump();
    Key(view.hwnd, Qt::Key_Left);
    // The desktop interleaves release events with the repeated presses.
    for (int i = 0; i < 3; ++i) {
        // The release carries the auto-repeat flag too, which tells it from the real release after
        // the loop. Taking it for a real one could make the next press look fresh.
        Key(view.hwnd, Qt::Key_Left, QEvent::KeyRelease, true);
        Key(view.hwnd, Qt::Key_Left, QEvent::KeyPress, true);
    }
    // Without the repeat flag this is the key actually coming up.
    Key(view.hwnd, Qt::Key_Left, QEvent::KeyRelease);
    const auto downs = view.Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 4U);
    EXPECT_EQ(downs[0].lParam & KEY_REPEAT_BIT, 0);
    for (std::size_t i = 1; i < downs.size(); ++i) {
        EXPECT_NE(downs[i].lParam & KEY_REPEAT_BIT, 0);
        EXPECT_EQ(downs[i].wParam, VK_LEFT);
    }
}

// What the desktop reports for one key: the toolkit's key, its text and its X key code.
QKeyEvent NativeKey(int key, const QString& text, quint32 keyCode,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key code goes in as the event's native scan code. The native virtual key and native
    // modifiers stay 0, so a conversion has just the key, the text and the key code to work from.
    return QKeyEvent(QEvent::KeyPress, key, modifiers, keyCode, 0, 0, text);
}

// The key's position counts only for letters of other scripts: code 57 with a Cyrillic or Greek
// letter gives 'N', while code 34, beyond the letter rows, gives nothing. Latin layouts go by the
// character instead: code 24 with "a" is 'A' although a US keyboard has Q there, and a comma at
// code 58 does not turn into 'M'.
TEST(KeyMessage, LettersOfOtherScriptsTakeTheirKeysUsLetterAndLatinLayoutsKeepTheirOwn) {
    struct Case {
        const char* label;
        int key;
        const char16_t* text;
        quint32 keyCode;
        WPARAM code; // 0: no virtual key
    };
    const Case cases[] = {
        {"Russian N position", 0x0422, u"\u0442", 57, 'N'},
        {"Russian P position", 0x0417, u"\u0437", 33, 'P'},
        {"Russian Q position, first of its row", 0x0419, u"\u0439", 24, 'Q'},
        {"Russian A position", 0x0424, u"\u0444", 38, 'A'},
        {"Russian M position, last of its row", 0x042C, u"\u044c", 58, 'M'},
        {"Russian O position", 0x0429, u"\u0449", 32, 'O'},
        {"Russian S position", 0x042B, u"\u044b", 39, 'S'},
        {"Greek N position", 0x039D, u"\u03bd", 57, 'N'},
        {"Russian letter beyond the letter rows", 0x0425, u"\u0445", 34, 0},
        {"Russian letter on the comma key", 0x0411, u"\u0431", 59, 0},
        {"AZERTY A at the US Q position", Qt::Key_A, u"a", 24, 'A'},
        {"AZERTY comma at the US M position", Qt::Key_Comma, u",", 58, 0},
        {"German umlaut beside the letters", Qt::Key_Odiaeresis, u"\u00f6", 47, 0},
        {"Turkish F dotless i at the US Y position is I", Qt::Key_I, u"\u0131", 29, 'I'},
        {"accented Latin letter at a letter position", 0x011E, u"\u011f", 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QKeyEvent event = NativeKey(c.key, QString::fromUtf16(c.text), c.keyCode);
        MSG message{};
        // The return value says whether the key has a virtual key at all; the message is looked at
        // only when one is expected.
        EXPECT_EQ(KeyMessage(event, message), c.code != 0);
        if (c.code != 0) {
            EXPECT_EQ(message.wParam, c.code);
        }
    }
}

TEST_F(WindowInputTest, APressAtTheMomentOfTheSameKeysReleaseIsARepeat) {
    SetFocus(view.hwnd);
    Pump();
    // X11's auto-repeat sends a release and a press of one time stamp, which the toolkit may
    // pass on as a fresh press.
    const auto send = [&](QEvent::Type type, quint32 keyCode, quint64 time) {
        // The Qt key and the text are P in each event, even with key code 34, so the key code is
        // what tells two physical keys apart here.
        QKeyEvent event(type, Qt::Key_P, Qt::NoModifier, keyCode, 0, 0, QStringLiteral("p"));
        // Set by hand, because the repeat is recognised by comparing the times of a release and
        // the press after it.
        event.setTimestamp(time);
        QCoreApplication::sendEvent(Widget(view.hwnd), &event);
    };
    // The four presses in turn: the one at 1000 is fresh; the one at 1600 shares its time with the
    // release of the same key and is a repeat; the one at 1800 comes 100 after the release at 1700
    // and is fresh again; the one at 1900 is covered by the next pair.
    send(QEvent::KeyPress, 33, 1000);
    send(QEvent::KeyRelease, 33, 1600);
    send(QEvent::KeyPress, 33, 1600);
    send(QEvent::KeyRelease, 33, 1700);
    send(QEvent::KeyPress, 33, 1800);
    // The same time but another key code: this release must not turn the following press of key 33
    // into a repeat.
    send(QEvent::KeyRelease, 34, 1900);
    send(QEvent::KeyPress, 33, 1900);
    const auto downs = view.Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 4U);
    const bool repeats[] = {false, true, false, false};
    for (std::size_t i = 0; i < downs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((downs[i].lParam & KEY_REPEAT_BIT) != 0, repeats[i]);
    }
}

TEST_F(WindowInputTest, F1SendsHelpToTheFocusedWindowAndTheDefaultPassesItUp) {
    HWND button = CreateWindowExW(0, u"BUTTON", u"Start", ChildStyle, 300, 15, 88, 25, frame.hwnd,
                                  101, nullptr, nullptr);
    // The answer leaves the handled flag alone, so the help request ends at the frame. The view
    // has no answer of its own, which leaves its WM_HELP to the default that passes it to the
    // parent.
    frame.answers[WM_HELP] = [](WPARAM, LPARAM, bool&) { return LRESULT{TRUE}; };
    SetFocus(view.hwnd);
    Pump();
    QTest::keyClick(Widget(view.hwnd), Qt::Key_F1);
    EXPECT_EQ(view.Of(WM_HELP).size(), 1U);
    EXPECT_EQ(frame.Of(WM_HELP).size(), 1U);

    // The button keeps no record, so its help request shows only as the frame's count going from 1
    // to 2 while the view's stays at 1.
    SetFocus(button);
    Pump();
    ASSERT_EQ(GetFocus(), button);
    QTest::keyClick(Widget(button), Qt::Key_F1);
    EXPECT_EQ(frame.Of(WM_HELP).size(), 2U);
    EXPECT_EQ(view.Of(WM_HELP).size(), 1U);
}

TEST_F(WindowInputTest, ButtonsNotifyTheirParentAfterCheckBoxesFlip) {
    HWND start = CreateWindowExW(0, u"BUTTON", u"Start", ChildStyle, 300, 15, 88, 25, frame.hwnd,
                                 101, nullptr, nullptr);
    HWND grid = CreateWindowExW(0, u"BUTTON", u"Grid", ChildStyle | BS_AUTOCHECKBOX, 300, 95, 88,
                                25, frame.hwnd, 105, nullptr, nullptr);
    // Fixes the starting state, so that the two clicks below must give checked and then unchecked.
    SendMessageW(grid, BM_SETCHECK, BST_UNCHECKED, 0);
    std::vector<LRESULT> stateSeen;
    frame.answers[WM_COMMAND] = [&](WPARAM wParam, LPARAM lParam, bool&) {
        if (LOWORD(wParam) == 105) {
            // Asks for the state from inside the notification, as a program would. A check box
            // that notified before flipping would report the old state here.
            stateSeen.push_back(SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0));
        }
        return LRESULT{0};
    };
    QTest::mouseClick(Widget(start), Qt::LeftButton);
    QTest::mouseClick(Widget(grid), Qt::LeftButton);
    QTest::mouseClick(Widget(grid), Qt::LeftButton);
    const auto commands = frame.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 3U);
    // The low word of wParam is the control's id and the high word the notification code; lParam
    // is the control's handle.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(101, BN_CLICKED));
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(start));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(105, BN_CLICKED));
    EXPECT_EQ(stateSeen, (std::vector<LRESULT>{BST_CHECKED, BST_UNCHECKED}));
    // Setting the state by message does not notify.
    SendMessageW(grid, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(frame.Of(WM_COMMAND).size(), 3U);
    EXPECT_EQ(SendMessageW(grid, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(WindowInputTest, ClickMessageClicksAsTheMouseDoes) {
    HWND pause = CreateWindowExW(0, u"BUTTON", u"Pause", ChildStyle, 300, 55, 88, 25, frame.hwnd,
                                 103, nullptr, nullptr);
    HWND grid = CreateWindowExW(0, u"BUTTON", u"Grid", ChildStyle | BS_AUTOCHECKBOX, 300, 95, 88,
                                25, frame.hwnd, 105, nullptr, nullptr);
    SendMessageW(grid, BM_SETCHECK, BST_UNCHECKED, 0);
    // The focus is put on the view so that the check after BM_CLICK can tell whether the click
    // moved it.
    SetFocus(view.hwnd);
    Pump();
    SendMessageW(pause, BM_CLICK, 0, 0);
    EXPECT_EQ(GetFocus(), view.hwnd) << "the keyboard stays where it was";
    SendMessageW(grid, BM_CLICK, 0, 0);
    // No pump is needed before reading: SendMessageW returns after the click and its notification
    // are done.
    const auto commands = frame.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2U);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(103, BN_CLICKED));
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(pause));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(105, BN_CLICKED));
    EXPECT_EQ(SendMessageW(grid, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(WindowInputTest, ControlTextsReachTheirWidgets) {
    HWND label = CreateWindowExW(0, u"STATIC", u"Score: 0", ChildStyle | SS_CENTER, 300, 215, 88,
                                 25, frame.hwnd, 108, nullptr, nullptr);
    HWND button = CreateWindowExW(0, u"BUTTON", u"Start", ChildStyle, 300, 15, 88, 25, frame.hwnd,
                                  101, nullptr, nullptr);
    SetWindowTextW(label, u"Score: 12");
    SetWindowTextW(button, u"Cancel");
    // Read as a property, so the check holds for any widget class that has a text, without naming
    // the one behind a STATIC control.
    EXPECT_EQ(Widget(label)->property("text").toString(), QString("Score: 12"));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(Widget(button))->text(), QString("Cancel"));
    EXPECT_TRUE(Widget(label)->property("alignment").value<Qt::Alignment>() & Qt::AlignHCenter);
    char16_t buffer[32] = {};
    // The size counts the terminating null, so up to 31 characters fit; the text has 9.
    GetWindowTextW(label, buffer, 32);
    EXPECT_EQ(std::u16string(buffer), u"Score: 12");
}

// A dialog of the toolkit's own, made a child object of one of our windows as Qt's file dialogs
// and message boxes are: its keys are its own, whatever they are, and no window of ours sees
// them or counts as focused meanwhile.
TEST_F(WindowInputTest, KeysOfAWindowTheLayerDidNotMakeReachItUntouched) {
    SetFocus(view.hwnd);
    Pump();
    // Creation and activation have left messages in both records; from here on they must gain no
    // key or help message.
    frame.Clear();
    view.Clear();
    // Declared on the stack, the dialog is destroyed at the end of the test body, before the
    // fixture's frame that is its parent.
    QDialog dialog(Widget(frame.hwnd));
    auto* name = new QLineEdit(&dialog); // owned by the dialog
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    // The focus is in a widget that has no window handle in this layer, so there is nothing to
    // return, although the application still has an active window.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Sent to the dialog's native window rather than to the line edit, so that the keys take the
    // application's usual path to the focus widget, past whatever watches it.
    for (const char c : {'a', 'b', ' ', '1'}) {
        QTest::keyClick(dialog.windowHandle(), c);
    }
    // F1 must neither become a help request to the frame nor add anything to the text.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
    EXPECT_EQ(name->text(), QStringLiteral("ab 1"));
    // Closing on Escape is QDialog's own behaviour, so a hidden dialog shows that the key arrived.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(frame.Of(WM_KEYDOWN).empty());
    EXPECT_TRUE(frame.Of(WM_HELP).empty());
    EXPECT_TRUE(view.Of(WM_KEYDOWN).empty());
}

// Keys typed while a toolkit dialog that has just closed is still ending its loop wait for the
// loop below it, as typed-ahead input does; while the dialog's loop runs, no filter sees them.
TEST_F(WindowInputTest, KeysTypedAsAToolkitDialogEndsWaitForTheLoopBelow) {
    SetFocus(view.hwnd);
    Pump();
    view.Clear();
    {
        // Puts the layer in the state it has while a toolkit dialog runs or ends, without needing
        // a dialog. The inner braces fix the moment at which that state is left.
        const ForeignModalScope closing;
        QTest::keyClick(Widget(view.hwnd), Qt::Key_S);
        // Even a full run of the queue must not release the key while the scope lasts.
        Pump();
        EXPECT_TRUE(view.Of(WM_KEYDOWN).empty());
    }
    // With the scope gone, this pump plays the loop below and delivers the waiting key.
    Pump();
    const auto downs = view.Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1U);
    EXPECT_EQ(downs[0].wParam, WPARAM{'S'});
}

// A message box's access key ends it as the key goes down, not after the button's animation: the
// keys typed right after it, which reach the box's window while its loop is ending, wait and then
// reach the window below in order, Y itself not among them; with Alt it is the same.
TEST_F(WindowInputTest, KeysTypedAfterAMessageBoxsAccessKeyReachTheWindowBelow) {
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier);
        SetFocus(view.hwnd);
        Pump();
        // Both rounds use the same view, so the first round's A, B and C have to go before the
        // second is counted.
        view.Clear();
        QMessageBox box(QMessageBox::Question, "Replace", "Replace it?",
                        QMessageBox::Yes | QMessageBox::No, Widget(frame.hwnd));
        // With No as the default, the answer Yes can come from the access key alone, not from a
        // default button.
        box.setDefaultButton(QMessageBox::No);
        // Queued before exec, which blocks; the lambda then runs inside the box's own loop. With
        // the box as context object, it is not called once the box is gone.
        QTimer::singleShot(0, &box, [&box, modifier] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            QTest::keyClick(box.windowHandle(), Qt::Key_Y, modifier);
            // These follow without a return to the loop, so they arrive when Y has ended the box
            // but exec has not yet returned.
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C}) {
                QTest::keyClick(box.windowHandle(), key);
            }
        });
        int answer = 0;
        {
            // The scope must enclose exec and end before the pump below; keys held during it are
            // delivered after it closes.
            const ForeignModalScope modal(Widget(frame.hwnd));
            answer = box.exec();
        }
        Pump();
        EXPECT_EQ(answer, QMessageBox::Yes);
        std::vector<WPARAM> codes;
        for (const auto& down : view.Of(WM_KEYDOWN)) {
            codes.push_back(down.wParam);
        }
        EXPECT_EQ(codes, (std::vector<WPARAM>{'A', 'B', 'C'}));
    }
}

} // namespace
