/*
 * Runs modal dialogs over a real owner window and checks how they open, take keys, hand back the
 * focus and return a result. DoModal blocks until its dialog closes, so RunWhileOpen starts a
 * timer first, and that timer acts on the dialog from inside the modal loop. The fixture registers
 * the templates and images once and shows an active owner for each test. The last test goes
 * through DialogBoxParamW with a plain dialog procedure instead of the class.
 */
#include "platform/windows/controls/Dialog.h"

#include "platform/drawing/BitmapResources.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int AboutDialogId = 100;
constexpr int ChoiceDialogId = 101;
constexpr int IconId = 128;
constexpr int PictureId = 214;

// The width is widened to size_t before the multiplication, so the pixel count is not computed in
// int.
Bitmap Solid(int width, int height, std::uint32_t colour) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return bitmap;
}

DialogTemplate AboutTemplate() {
    DialogTemplate dialog;
    dialog.style = 0x80C800C0;
    dialog.cx = 187;
    dialog.cy = 102;
    dialog.caption = u"About";
    dialog.fontName = u"MS Sans Serif";
    dialog.pointSize = 8;
    // The icon and picture items name their images by resource id. Their template sizes, 20 by 20
    // and 51 by 63, differ from the images on purpose of the size test, which expects the images'
    // own sizes.
    dialog.items = {
        {u"BUTTON", IDOK, 0x50010001, 0, u"OK", 0, 130, 81, 50, 14},
        {u"STATIC", -1, 0x50020001, 0, u"ZobrelGame Application v1.0\n\nCopyright", 0, 25, 57, 78,
         32},
        {u"STATIC", -1, 0x50000003, 0, u"", IconId, 55, 26, 20, 20},
        {u"BUTTON", -1, 0x50000007, 0, u"", 0, 7, 7, 115, 88},
        {u"STATIC", -1, 0x5000000E, 0, u"", PictureId, 129, 11, 51, 63},
    };
    return dialog;
}

// Two push buttons that take the focus in turn, neither of them the default button.
DialogTemplate ChoiceTemplate() {
    DialogTemplate dialog;
    dialog.style = 0x80C800C0;
    dialog.cx = 120;
    dialog.cy = 40;
    dialog.caption = u"Choice";
    // Cancel follows OK, so a single Tab moves the focus from the first button to it.
    dialog.items = {
        {u"BUTTON", IDOK, 0x50010000, 0, u"OK", 0, 7, 20, 50, 14},
        {u"BUTTON", IDCANCEL, 0x50010000, 0, u"Cancel", 0, 63, 20, 50, 14},
    };
    return dialog;
}

class AboutBox : public DialogImpl {
public:
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
        if (message == WM_INITDIALOG) {
            return TRUE;
        }
        // The command's id becomes the dialog's result, so OK returns IDOK and Escape, which
        // arrives as IDCANCEL, returns that. Ids outside IDOK to IDNO fall through to the
        // unhandled case.
        if (message == WM_COMMAND && LOWORD(wParam) >= IDOK && LOWORD(wParam) <= IDNO) {
            EndDialog(LOWORD(wParam));
            return TRUE;
        }
        handled = false;
        return 0;
    }
};

class CountingIdle : public IdleHandler {
public:
    // Counts its calls so that a test can show that none happen while a modal dialog is open.
    bool OnIdle() override {
        ++calls;
        return false;
    }
    int calls = 0;
};

class DialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The icon is offered in two sizes; the About box is expected to show the 32 by 32 one.
        RegisterIconResource(IconId, {Solid(32, 32, 0x0000FF), Solid(16, 16, 0x0000FF)});
        RegisterBitmapResource(PictureId, [] { return Solid(75, 72, 0x00FF00); });
        RegisterDialogResource(AboutDialogId, AboutTemplate());
        RegisterDialogResource(ChoiceDialogId, ChoiceTemplate());
    }
    void SetUp() override {
        ASSERT_NE(owner.CreateEx(0, TestWindowClass(), u"", WS_OVERLAPPEDWINDOW, 40, 40, 500, 400,
                                 nullptr, 0),
                  nullptr);
        // The owner must be active before a dialog opens, because RunWhileOpen recognises the
        // dialog as an active window other than the one it lies over.
        ASSERT_TRUE(ShowAndActivate(owner.hwnd));
    }
    // Runs the About box (or another dialog) over the owner, or over the window given, and acts
    // on it once it is up; returns the dialog's result.
    INT_PTR RunWhileOpen(const std::function<void(HWND dialog)>& act, HWND over = nullptr,
                         int templateId = AboutDialogId) {
        if (over == nullptr) {
            over = owner.hwnd;
        }
        // Activation arrives through the event queue, later on a loaded machine: wait for it.
        QTimer poll;
        // 200 tries at 10 ms give the dialog about two seconds to become active, which ends before
        // the three-second guard below closes it.
        int attempts = 0;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            HWND dialog = GetActiveWindow();
            if (dialog == nullptr || dialog == over) {
                if (++attempts == 200) {
                    poll.stop();
                    ADD_FAILURE() << "the dialog is not active";
                }
                return;
            }
            // The timer stops before act runs, because act may spin the event loop itself, by
            // waiting or by opening another dialog, and a further tick would then call it again.
            poll.stop();
            act(dialog);
        });
        // Started before DoModal, which does not return until the dialog is closed; the ticks are
        // delivered by the modal loop. The locals captured by reference stay alive for that whole
        // time.
        poll.start();
        // A dialog that the actions failed to close must not hang the run.
        QTimer::singleShot(3000, [] {
            if (HWND dialog = GetActiveWindow();
                dialog != nullptr && LiveWindow(dialog)->isDialog) {
                // The result -2 matches no result the tests expect, so a dialog closed by the
                // guard fails a test that checks its result. The isDialog test keeps an ordinary
                // active window out of this.
                EndDialog(dialog, -2);
            }
        });
        AboutBox about;
        return about.DoModal(over, templateId);
    }
    static QWidget* Widget(HWND hwnd) { return LiveWindow(hwnd)->widget; }
    RecordingWindow owner;
};

TEST_F(DialogTest, ModalDialogDisablesItsOwnerKeepsTimersAndClosesWithEscape) {
    MessageLoop loop;
    CountingIdle idle;
    loop.AddIdleStep(&idle);
    SetTimer(owner.hwnd, 1, 10, nullptr);
    owner.answers[WM_HELP] = [](WPARAM, LPARAM, bool&) { return LRESULT{TRUE}; };
    // Declared outside the lambda so that it can be checked after the dialog has closed: a count
    // above zero shows that the timer was already running when the actions began.
    std::size_t ticksAtOpen = 0;
    const INT_PTR result = RunWhileOpen([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(owner.hwnd));
        HWND ok = GetDlgItem(dialog, IDOK);
        EXPECT_EQ(GetFocus(), ok);
        char16_t caption[16] = {};
        GetWindowTextW(dialog, caption, 16);
        EXPECT_EQ(std::u16string(caption), u"About");
        // Its top-left corner lies at the owner's client origin.
        EXPECT_EQ(Widget(dialog)->frameGeometry().topLeft(),
                  Widget(owner.hwnd)->mapToGlobal(QPoint(0, 0)));
        ticksAtOpen = owner.Of(WM_TIMER).size();
        const int idleAtOpen = idle.calls;
        // 80 ms leaves room for several ticks of the 10 ms timer, and would also give the idle
        // step time to run if the modal loop allowed it.
        QTest::qWait(80);
        EXPECT_GT(owner.Of(WM_TIMER).size(), ticksAtOpen) << "the modal loop runs timers";
        EXPECT_EQ(idle.calls, idleAtOpen) << "idle steps wait for the modal loop to end";
        // The help request stops at the dialog: the window below it runs no help while it is open.
        QTest::keyClick(Widget(ok), Qt::Key_F1);
        EXPECT_TRUE(owner.Of(WM_HELP).empty());
        QTest::keyClick(Widget(ok), Qt::Key_Escape);
    });
    KillTimer(owner.hwnd, 1);
    // The loop was given a pointer to idle, so the step is removed before that local goes out of
    // scope.
    loop.RemoveIdleStep(&idle);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    EXPECT_GT(ticksAtOpen, 0U);
}

TEST_F(DialogTest, EnterTheOkButtonAndTheCloseButtonEndTheDialog) {
    struct Case {
        const char* label;
        std::function<void(HWND)> act;
        INT_PTR expected;
    };
    // The cases differ in the route they take: the key goes to whichever widget has the focus, the
    // click to the OK button, and closing the widget must count as a cancel.
    const Case cases[] = {
        {"Enter", [](HWND) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, IDOK},
        {"OK button",
         [](HWND dialog) { QTest::mouseClick(Widget(GetDlgItem(dialog, IDOK)), Qt::LeftButton); },
         IDOK},
        {"close button", [](HWND dialog) { Widget(dialog)->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RunWhileOpen(c.act), c.expected);
        EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
    }
}

TEST_F(DialogTest, ImageStaticsTakeTheSizeOfTheirImage) {
    RunWhileOpen([](HWND dialog) {
        std::vector<QSize> imageSizes;
        for (HWND child : LiveWindow(dialog)->children) {
            const DWORD kind = LiveWindow(child)->style & SS_TYPEMASK;
            // The class name is checked as well as the type bits, because the low style bits of a
            // button have meanings of their own and could equal an image kind.
            if (LiveWindow(child)->className == u"STATIC" &&
                (kind == SS_ICON || kind == SS_BITMAP)) {
                RECT rect{};
                GetWindowRect(child, &rect);
                imageSizes.emplace_back(rect.right - rect.left, rect.bottom - rect.top);
            }
        }
        // The icon comes before the picture, as in the template, so the order of the children is
        // checked along with the sizes.
        EXPECT_EQ(imageSizes, (std::vector<QSize>{QSize(32, 32), QSize(75, 72)}));
        EndDialog(dialog, IDOK);
    });
}

TEST_F(DialogTest, TheFocusedControlHasTheKeyboardAgainWhenItsDialogIsActiveAgain) {
    INT_PTR aboveResult = 0;
    const INT_PTR result = RunWhileOpen(
        [&](HWND dialog) {
            // Keys are sent to the window, not to a chosen control, so Qt passes them to the
            // control that really has the keyboard.
            QWindow* window = Widget(dialog)->windowHandle();
            QTest::keyClick(window, Qt::Key_Tab);
            // A failed ASSERT leaves only this lambda; the dialog stays open until the guard in
            // RunWhileOpen closes it.
            ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
            // A dialog above it disables it, which takes the keyboard from its controls.
            aboveResult = RunWhileOpen(
                [](HWND above) { QTest::keyClick(Widget(above)->windowHandle(), Qt::Key_Escape); },
                dialog);
            // The dialog counts as active while one it owns is: wait for the focus itself.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return GetFocus() == GetDlgItem(dialog, IDCANCEL); }));
            // Enter goes to the focused button.
            QTest::keyClick(window, Qt::Key_Return);
        },
        nullptr, ChoiceDialogId);
    EXPECT_EQ(aboveResult, IDCANCEL);
    // IDCANCEL shows that Enter pressed the focused Cancel button: had the focus gone back to OK,
    // the result would be IDOK.
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, TheOwnersFocusedControlHasTheKeyboardAgainOnceTheDialogHasClosed) {
    HWND start = CreateWindowExW(0, u"BUTTON", u"Start", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10,
                                 88, 25, owner.hwnd, 101, nullptr, nullptr);
    SetFocus(start);
    // The focus must really be on the button before the dialog opens, or the final check would not
    // show that it was given back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetFocus() == start; }));
    EXPECT_EQ(RunWhileOpen([](HWND dialog) {
                  QTest::keyClick(Widget(dialog)->windowHandle(), Qt::Key_Escape);
              }),
              IDCANCEL);
    // The focus may return only after DoModal has, through events still in the queue, so the test
    // waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return GetFocus() == start; }));
}

// Keeps the handle beyond the call, so the test can check that the window no longer exists once
// DialogBoxParamW has returned.
HWND procedureDialog = nullptr;

INT_PTR EndAtOnce(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        procedureDialog = dialog;
        EXPECT_EQ(lParam, 42);
        // Turns wParam into the result, 9 when it is nonzero and 8 when it is zero, so the caller
        // can tell which one the procedure received.
        EndDialog(dialog, static_cast<INT_PTR>(wParam != 0 ? 9 : 8));
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, DialogProceduresGetTheirParameterAndUnknownTemplatesFail) {
    EXPECT_EQ(DialogBoxParamW(nullptr, AboutDialogId, owner.hwnd, EndAtOnce, 42), 9)
        << "WM_INITDIALOG names the first tab stop in wParam";
    EXPECT_FALSE(IsWindow(procedureDialog));
    // No template is registered under 999, so the call returns -1. The procedure expects 42 as its
    // parameter, so the 0 passed here would add a failure if a dialog were started after all.
    EXPECT_EQ(DialogBoxParamW(nullptr, 999, owner.hwnd, EndAtOnce, 0), -1);
}

} // namespace
