/*
 * Checks what a screen reader is told about the program's windows, by asking Qt for the accessible
 * interface of the widget behind each window handle. The fixture registers one form template for
 * the suite and opens a fresh frame window for each test, which then adds a dialog, a painted
 * child or a status bar to it. Names come from titles, preceding labels, shown text or an explicit
 * call, and the tests change these sources to see that the name follows.
 */
#include "platform/windows/operations/Accessibility.h"

#include "platform/editor/CommonControls.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/controls/Dialog.h"
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/platform/support/RecordingWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <gtest/gtest.h>

namespace {

constexpr int FormId = 300;
constexpr int FirstFieldId = 301;
constexpr int SecondFieldId = 302;
constexpr int ButtonId = 303;
constexpr int FieldAfterButtonId = 304;
constexpr int SecondLabelId = 305;

// Two labelled fields, then a field whose previous sibling is a button, not a label.
DialogTemplate FormTemplate() {
    // The order of the items matters, since a field takes its name from the item just before it.
    // The first label holds both uses of the ampersand: a single one marks the access key and a
    // double one stands for the character itself, so it reads as "Name & title:".
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.caption = u"Pack values";
    dialog.items = {
        {u"STATIC", -1, WS_CHILD | WS_VISIBLE, 0, u"&Name && title:", 0, 5, 5, 60, 10},
        {u"EDIT", FirstFieldId, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, u"", 0, 70, 5, 100, 12},
        {u"STATIC", SecondLabelId, WS_CHILD | WS_VISIBLE, 0, u"Score", 0, 5, 20, 60, 10},
        {u"EDIT", SecondFieldId, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, u"", 0, 70, 20, 100, 12},
        {u"BUTTON", ButtonId, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, u"&Apply", 0, 5, 40, 50, 14},
        {u"EDIT", FieldAfterButtonId, WS_CHILD | WS_VISIBLE, 0, u"", 0, 70, 40, 100, 12},
    };
    return dialog;
}

class Form : public DialogImpl {
public:
    LRESULT ProcessMessage(UINT message, WPARAM, LPARAM, bool& handled) override {
        // Only WM_INITDIALOG is claimed; for other messages handled is false and the TRUE returned
        // here does not count as an answer.
        handled = message == WM_INITDIALOG;
        return TRUE;
    }
};

// The handle must belong to a live window, because the result of LiveWindow is used without a
// check.
QAccessibleInterface* Read(HWND hwnd) {
    return QAccessible::queryAccessibleInterface(LiveWindow(hwnd)->widget.data());
}

QString Name(HWND hwnd) {
    return Read(hwnd)->text(QAccessible::Name);
}

class AccessibilityTest : public testing::Test {
protected:
    // Runs once, before the first test: the template has to be registered under FormId before a
    // Form can be created from it.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0};
        InitCommonControlsEx(&controls);
        RegisterDialogResource(FormId, FormTemplate());
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use frame.hwnd
    // without checking it.
    void SetUp() override {
        ASSERT_NE(frame.CreateEx(0, TestWindowClass(), u"Pack editor", WS_OVERLAPPEDWINDOW, 40, 40,
                                 400, 300, nullptr, 0),
                  nullptr);
    }
    RecordingWindow frame;
};

TEST_F(AccessibilityTest, TopLevelWindowsReadAsFramesAndDialogsByTheirTitles) {
    Form form;
    HWND dialog = form.CreateModeless(frame.hwnd, FormId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Read(frame.hwnd)->role(), QAccessible::Window);
    EXPECT_EQ(Name(frame.hwnd), QString("Pack editor"));
    EXPECT_EQ(Read(dialog)->role(), QAccessible::Dialog);
    EXPECT_EQ(Name(dialog), QString("Pack values"));

    // The name is read afresh after the title changes, so a name fixed when the window was created
    // would fail here.
    SetWindowTextW(frame.hwnd, u"Pack editor - other.ini");
    EXPECT_EQ(Name(frame.hwnd), QString("Pack editor - other.ini"));
    // The dialog is destroyed while form, the object behind it, is still in scope.
    DestroyWindow(dialog);
}

TEST_F(AccessibilityTest, EditFieldsTakeTheTextOfTheLabelJustBeforeThem) {
    Form form;
    HWND dialog = form.CreateModeless(frame.hwnd, FormId);
    ASSERT_NE(dialog, nullptr);
    // The handles are kept through the whole test, while the names are queried again after each
    // change of the label or the explicit name.
    HWND first = GetDlgItem(dialog, FirstFieldId);
    HWND second = GetDlgItem(dialog, SecondFieldId);
    EXPECT_EQ(Read(first)->role(), QAccessible::EditableText);
    EXPECT_EQ(Name(first), QString("Name & title:")) << "access keys are not read";
    EXPECT_EQ(Name(second), QString("Score"));
    EXPECT_EQ(Name(GetDlgItem(dialog, ButtonId)), QString("Apply"));
    EXPECT_EQ(Name(GetDlgItem(dialog, FieldAfterButtonId)), QString())
        << "a button is no field's label";

    SetWindowTextW(GetDlgItem(dialog, SecondLabelId), u"Points");
    EXPECT_EQ(Name(second), QString("Points")) << "the field follows its label's text";

    // A name the program gives wins over the label until the program takes it back.
    SetWindowAccessibleName(second, u"Points shown");
    // The label changes while the explicit name is in force. The field must ignore that for now,
    // yet show "Score" and not the older "Points" once the name is taken back.
    SetWindowTextW(GetDlgItem(dialog, SecondLabelId), u"Score");
    EXPECT_EQ(Name(second), QString("Points shown"));
    SetWindowAccessibleName(second, nullptr);
    EXPECT_EQ(Name(second), QString("Score"));
    DestroyWindow(dialog);
}

// Naming the child changes its role as well as its name: from Client, a plain container, to
// Canvas.
TEST_F(AccessibilityTest, APaintedChildReadsAsADrawingOnceNamed) {
    RecordingWindow well;
    ASSERT_NE(well.CreateEx(0, TestWindowClass(), u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 200,
                            frame.hwnd, 7),
              nullptr);
    EXPECT_EQ(Read(well.hwnd)->role(), QAccessible::Client) << "unnamed, a plain container";

    SetWindowAccessibleName(well.hwnd, u"Well");
    SetWindowAccessibleDescription(well.hwnd, u"Game running, Score: 3");
    EXPECT_EQ(Read(well.hwnd)->role(), QAccessible::Canvas);
    EXPECT_EQ(Name(well.hwnd), QString("Well"));
    EXPECT_EQ(Read(well.hwnd)->text(QAccessible::Description), QString("Game running, Score: 3"));

    DestroyWindow(well.hwnd);
    // Both setters report failure through their result, for a handle whose window has been
    // destroyed as well as for a null one.
    EXPECT_FALSE(SetWindowAccessibleName(well.hwnd, u"gone"));
    EXPECT_FALSE(SetWindowAccessibleDescription(nullptr, u"none"));
}

TEST_F(AccessibilityTest, TheStatusBarReadsAsTheTextItShows) {
    HWND bar = CreateStatusWindowW(0x56000100, u"Ready", frame.hwnd, 59393);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Read(bar)->role(), QAccessible::StatusBar);
    EXPECT_EQ(Name(bar), QString("Ready"));
    SetWindowTextW(bar, u"Pause");
    EXPECT_EQ(Name(bar), QString("Pause"));
    // A menu's help line is painted by the bar itself in its simple mode.
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    // The help line is stored under SB_SIMPLEID, apart from the ordinary text. The bar therefore
    // reads "Pause" again when simple mode ends, without the text being set a second time.
    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"Closes the game"));
    EXPECT_EQ(Name(bar), QString("Closes the game"));
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(Name(bar), QString("Pause"));
}

} // namespace
