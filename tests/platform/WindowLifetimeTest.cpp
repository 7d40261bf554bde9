/*
 * Checks what stays valid when windows are destroyed at awkward moments: from their own handlers,
 * from a child's, under a modal dialog, or with messages still queued. The cases build frames and
 * children that record their messages, put a destroying action into a handler or into a dialog
 * that runs it from its own loop, and then look at handles, records and loop state. Deletion of
 * the objects comes later than the end of the handle, so the cases pump the queue or run the
 * deferred deletions themselves where that difference counts.
 */
#include "platform/windows/controls/Dialog.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/core/state/WindowTable.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A number from the range Windows leaves to applications, so it cannot be mistaken for a system
// message.
constexpr UINT Act = WM_APP + 1;

// The OK button gives the dialog a control that can take the keyboard. The cases end the dialog by
// code and do not press it.
DialogTemplate OkDialog() {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.cx = 120;
    dialog.cy = 60;
    dialog.caption = u"Question";
    dialog.items = {
        {u"BUTTON", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, u"OK", 0, 35, 35, 50, 14}};
    return dialog;
}

// A modal dialog that, once its loop runs, does what the test asks of it.
class ActingDialog : public DialogImpl {
public:
    // Must be set before DoModal, because calling an empty std::function throws.
    std::function<void(HWND)> act;

    LRESULT ProcessMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
        if (message == WM_INITDIALOG) {
            // Posted rather than run here: WM_INITDIALOG comes before the loop starts, and the
            // actions are meant to happen while it runs.
            PostMessageW(hwnd, Act, 0, 0);
            return TRUE;
        }
        if (message == Act) {
            // The action may destroy this dialog, so nothing of the object is touched after it
            // returns.
            act(hwnd);
            return 0;
        }
        // Leaves other messages to the default dialog handling.
        handled = false;
        return 0;
    }
};

HWND CreateFrame(RecordingWindow& window, LPCWSTR title) {
    return window.CreateEx(0, TestWindowClass(), title, WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                           nullptr, 0);
}

HWND CreateChild(RecordingWindow& window, HWND parent) {
    return window.Create(TestWindowClass(), parent, RECT{0, 0, 50, 50}, u"", WS_CHILD | WS_VISIBLE);
}

TEST(WindowLifetime, DestroyAskedAgainWhileTheWindowIsBeingDestroyedDoesNothing) {
    struct Case {
        const char* label;
        bool askedByChild;
    };
    for (const Case& c :
         {Case{"from its own WM_DESTROY", false}, Case{"from its child's WM_DESTROY", true}}) {
        SCOPED_TRACE(c.label);
        RecordingWindow parent;
        RecordingWindow child;
        ASSERT_NE(CreateFrame(parent, u"Parent"), nullptr);
        ASSERT_NE(CreateChild(child, parent.hwnd), nullptr);
        // The handles are copied while both windows live, so the checks after the destruction ask
        // about the same values whatever has become of the members.
        const HWND target = parent.hwnd;
        const HWND childHandle = child.hwnd;
        RecordingWindow& asker = c.askedByChild ? child : parent;
        const HWND askerHandle = asker.hwnd;
        // The three results start as the opposite of what is expected, so a handler that never ran
        // fails the checks too.
        BOOL destroyedAgain = TRUE;
        BOOL posted = TRUE;
        BOOL stillAWindow = FALSE;
        asker.answers[WM_DESTROY] = [&](WPARAM, LPARAM, bool& handled) {
            // In the second case the child asks for its parent, which is already on its way out
            // and is destroying that child. Starting again would send a second WM_DESTROY.
            destroyedAgain = DestroyWindow(target);
            posted = PostMessageW(askerHandle, Act, 0, 0);
            stillAWindow = IsWindow(askerHandle);
            // The handler only looks on; the message still gets its normal handling.
            handled = false;
            return LRESULT{0};
        };
        EXPECT_TRUE(DestroyWindow(target));
        EXPECT_EQ(parent.Of(WM_DESTROY).size(), 1U);
        EXPECT_EQ(child.Of(WM_DESTROY).size(), 1U);
        EXPECT_FALSE(destroyedAgain);
        EXPECT_FALSE(posted) << "nothing is posted to a window being destroyed";
        EXPECT_TRUE(stillAWindow) << "its WM_DESTROY still runs on a window";
        EXPECT_FALSE(IsWindow(target));
        EXPECT_FALSE(IsWindow(childHandle));
        Pump();
        // The post was refused, so there must be nothing for the pump to deliver.
        EXPECT_TRUE(asker.Of(Act).empty());
    }
}

TEST(WindowLifetime, AStaleHandleNamesNothingEvenOnceANewWindowTakesItsPlace) {
    RecordingWindow first;
    ASSERT_NE(CreateFrame(first, u"First"), nullptr);
    const HWND stale = first.hwnd;
    // This post succeeds, as the window is still alive. The wParam values 1, 2 and 3 in this test
    // tell its three attempts apart in a failure.
    ASSERT_TRUE(PostMessageW(stale, Act, 1, 0));
    DestroyWindow(stale);
    // The dead window's object is deleted; the next window takes its slot in the table.
    Pump();
    RecordingWindow second;
    ASSERT_NE(CreateFrame(second, u"Second"), nullptr);
    // A precondition of the test: unless the new window has taken the old slot, the checks below
    // would not show that reuse is noticed.
    ASSERT_EQ(WindowTable::SlotOf(second.hwnd), WindowTable::SlotOf(stale));

    // The slots are equal and the handles are not, so a handle holds more than its slot, and a
    // lookup has to compare that too.
    EXPECT_NE(second.hwnd, stale);
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_EQ(LiveWindow(stale), nullptr);
    EXPECT_FALSE(PostMessageW(stale, Act, 2, 0));
    EXPECT_EQ(SendMessageW(stale, Act, 3, 0), 0);
    EXPECT_FALSE(DestroyWindow(stale));
    Pump();
    EXPECT_TRUE(first.Of(Act).empty()) << "a message queued before the end is never handled";
    EXPECT_TRUE(second.Of(Act).empty()) << "nothing meant for the dead window reaches the new one";
    EXPECT_TRUE(IsWindow(second.hwnd));

    // Values that were never handed out: a tiny one, an arbitrary one and one with every bit set.
    // A lookup must turn them down without reading outside the table.
    for (const auto forged : {std::uintptr_t{1}, std::uintptr_t{0x12345678}, ~std::uintptr_t{0}}) {
        SCOPED_TRACE(forged);
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(forged)));
        EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(forged), Act, 0, 0));
    }
}

TEST(WindowLifetime, AModalLoopEndsHoweverItsDialogGoes) {
    struct Case {
        const char* label;
        std::function<void(HWND dialog, HWND owner)> act;
        INT_PTR result;
        bool ownerSurvives;
    };
    // EndDialog passes its own result on, here IDOK. A dialog that is destroyed, directly or along
    // with its owner, never gave a result and DoModal returns 0.
    const Case cases[] = {
        {"ended", [](HWND dialog, HWND) { EndDialog(dialog, IDOK); }, IDOK, true},
        {"destroyed", [](HWND dialog, HWND) { DestroyWindow(dialog); }, 0, true},
        {"its owner destroyed", [](HWND, HWND owner) { DestroyWindow(owner); }, 0, false},
    };
    auto& system = WindowSystem::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingWindow owner;
        ASSERT_NE(CreateFrame(owner, u"Owner"), nullptr);
        const HWND ownerHandle = owner.hwnd;
        ActingDialog dialog;
        dialog.act = [&](HWND self) { c.act(self, ownerHandle); };
        // A loop left running must fail the case, not hang the run.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // The timer fires inside the very loop that is stuck. Leaving the innermost loop with -2
        // lets DoModal return, and the failure is already recorded by then.
        QObject::connect(&watchdog, &QTimer::timeout, [&system] {
            ADD_FAILURE() << "the dialog's loop is still running";
            if (!system.loops.empty()) {
                system.loops.back()->exit(-2);
            }
        });
        watchdog.start(3000);
        const INT_PTR result = dialog.DoModal(ownerHandle, OkDialog());
        // Stopped before the checks, as the pumping further down could otherwise let it fire for a
        // loop that has long ended.
        watchdog.stop();
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(system.InModalLoop());
        EXPECT_TRUE(system.loops.empty());
        EXPECT_EQ(IsWindow(ownerHandle), c.ownerSurvives ? TRUE : FALSE);
        // DoModal disables the owner while the dialog runs. Whether it was enabled again can be
        // asked only of an owner that still exists.
        if (c.ownerSurvives) {
            EXPECT_TRUE(IsWindowEnabled(ownerHandle));
        }
        // The keyboard works again: a key reaches the window that has it.
        RecordingWindow next;
        // A new window is used because the owner is gone in the last case.
        ASSERT_NE(CreateFrame(next, u"Next"), nullptr);
        ASSERT_TRUE(ShowAndActivate(next.hwnd));
        QTest::keyClick(LiveWindow(next.hwnd)->widget, Qt::Key_A);
        ASSERT_EQ(next.Of(WM_KEYDOWN).size(), 1U);
        EXPECT_EQ(next.Of(WM_KEYDOWN)[0].wParam, WPARAM{'A'});
    }
}

// A handler in which the window it runs on is destroyed and the deferred deletions run, as a
// modal dialog's loop runs them: the frames below the handler still use the window as it
// returns, and must find it whole.
TEST(WindowLifetime, AWindowDestroyedInsideItsOwnHandlerLivesUntilTheHandlerReturns) {
    // Each message is tried with the child destroyed directly and with its parent destroyed, which
    // takes the child along.
    struct Case {
        const char* label;
        UINT message;
        bool destroyParent;
    };
    for (const Case& c :
         {Case{"a message passed on after a dialog", Act, false},
          Case{"its parent destroyed by a dialog", Act, true}, Case{"a paint", WM_PAINT, false},
          Case{"a paint, its parent destroyed", WM_PAINT, true}}) {
        SCOPED_TRACE(c.label);
        RecordingWindow parent;
        RecordingWindow child;
        ASSERT_NE(CreateFrame(parent, u"Parent"), nullptr);
        ASSERT_NE(CreateChild(child, parent.hwnd), nullptr);
        ASSERT_TRUE(ShowAndActivate(parent.hwnd));
        const HWND childHandle = child.hwnd;
        const HWND doomed = c.destroyParent ? parent.hwnd : childHandle;
        // DestroyWindow ends the handle but leaves the object to a deferred deletion. Running
        // those deletions at once puts them at the worst moment, while the handler is still on the
        // stack.
        const auto destroy = [doomed] {
            DestroyWindow(doomed);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        bool ran = false;
        child.answers[c.message] = [&](WPARAM, LPARAM, bool& handled) {
            // The destruction must happen once; should the message come again, it is answered
            // without doing anything.
            if (ran) {
                return LRESULT{0};
            }
            ran = true;
            if (c.message == WM_PAINT) {
                // The toolkit cannot run a loop inside a paint: the deletions run here instead.
                destroy();
            } else {
                ActingDialog dialog;
                // The dialog's owner is the child, so in both variants the owner is destroyed
                // while the dialog's loop runs, and the pump gives pending deletions a chance
                // before the dialog ends.
                dialog.act = [&destroy](HWND self) {
                    destroy();
                    Pump(20);
                    EndDialog(self, IDOK);
                };
                dialog.DoModal(childHandle, OkDialog());
            }
            // What the handler leaves goes on to the procedure and the default.
            handled = false;
            return LRESULT{0};
        };
        if (c.message == WM_PAINT) {
            InvalidateRect(childHandle, nullptr, TRUE);
            // repaint paints before it returns, so the widget's own paint code is below the
            // handler when the window goes.
            LiveWindow(childHandle)->widget->repaint();
        } else {
            SendMessageW(childHandle, c.message, 0, 0);
        }
        EXPECT_TRUE(ran);
        EXPECT_FALSE(IsWindow(childHandle));
        Pump();
        // Runs the deletions that were held back while the handler was active, so that they too
        // happen inside the case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The keyboard at a modal dialog's edges: the window below it, activated as a click on it
// does, hands the activation on to the dialog; keys on their way to the dialog as it ends reach
// the owner that gets the keyboard back, in order, each once.
TEST(WindowLifetime, TheKeyboardStaysWithAModalDialogAndComesBackWithEveryKey) {
    RecordingWindow owner;
    ASSERT_NE(CreateFrame(owner, u"Owner"), nullptr);
    ASSERT_TRUE(ShowAndActivate(owner.hwnd));
    QWidget* ownerWidget = LiveWindow(owner.hwnd)->widget;
    bool dialogKeptTheKeyboard = false;
    ActingDialog dialog;
    dialog.act = [&](HWND self) {
        QWidget* box = LiveWindow(self)->widget;
        // The dialog must be active before the owner is activated; otherwise the first activation
        // could pass for the one handed back.
        EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
        ownerWidget->activateWindow();
        dialogKeptTheKeyboard =
            QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }) &&
            QTest::qWaitFor([ownerWidget] { return QApplication::activeWindow() != ownerWidget; });
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C}) {
            // Posted, not sent, so the three keys are still in the queue when EndDialog is called.
            // The queue owns the events and deletes them.
            QCoreApplication::postEvent(QApplication::focusWidget(),
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        }
        EndDialog(self, IDOK);
    };
    owner.Clear();
    EXPECT_EQ(dialog.DoModal(owner.hwnd, OkDialog()), IDOK);
    EXPECT_TRUE(dialogKeptTheKeyboard) << "the owner took the activation from its modal dialog";
    // Waits up to a second for the third key. The short pump after it leaves time for a key
    // delivered twice to show up in the list.
    EXPECT_TRUE(QTest::qWaitFor([&owner] { return owner.Of(WM_KEYDOWN).size() >= 3; }, 1000));
    Pump(50);
    std::vector<WPARAM> keys;
    for (const auto& down : owner.Of(WM_KEYDOWN)) {
        keys.push_back(down.wParam);
    }
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', 'B', 'C'}));
}

} // namespace
