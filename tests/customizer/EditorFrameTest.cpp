#include "platform/editor/FrameWindow.h"
#include "platform/editor/StandardCommands.h"
#include "platform/windows/WindowObject.h"
#include "platform/windows/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

using EditorFrameTest = EditorFixture;

QAction* MenuAction(QWidget* commandBar, WORD command) {
    for (QAction* title : static_cast<QMenuBar*>(commandBar)->actions()) {
        for (QAction* action : title->menu()->actions()) {
            if (action->property("zobrelCommand").toUInt() == command) {
                return action;
            }
        }
    }
    return nullptr;
}

TEST_F(EditorFrameTest, StartsWithTheDefaultPackBarsAndCheckMarks) {
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    EXPECT_TRUE(Widget(frame->CommandBar())->isVisible());
    EXPECT_TRUE(Widget(frame->Toolbar())->isVisible());
    EXPECT_TRUE(Widget(frame->StatusBar())->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_EQ(StatusText(), u"Ready");
    for (int row = 0; row < EditorForm::RowCount; ++row) {
        EXPECT_TRUE(FieldEdit(row)->text().isEmpty());
    }
    EXPECT_EQ(frame->Form().ActiveField(), frame->Form().Field(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FieldEdit(0)->hasFocus(); }, 500));
}

TEST_F(EditorFrameTest, ViewTogglesHideAndShowTheBarsAndTheFormFollows) {
    QWidget* form = Widget(frame->ClientView());
    QWidget* toolbar = Widget(frame->Toolbar());
    const QRect start = form->geometry();

    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_TRUE(Widget(frame->CommandBar())->isVisible());
    EXPECT_FALSE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_LT(form->geometry().top(), start.top());
    EXPECT_GT(form->geometry().height(), start.height());

    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_TOOLBAR));
    EXPECT_EQ(form->geometry(), start);

    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(Widget(frame->StatusBar())->isVisible());
    EXPECT_FALSE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_GT(form->geometry().height(), start.height());

    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(Widget(frame->StatusBar())->isVisible());
    EXPECT_TRUE(IsCommandBarItemChecked(frame->CommandBar(), ID_VIEW_STATUS_BAR));
    EXPECT_EQ(form->geometry(), start);
}

TEST_F(EditorFrameTest, HighlightedMenuItemShowsItsPromptUntilTheMenuCloses) {
    auto* bar = static_cast<QMenuBar*>(Widget(frame->CommandBar()));
    QMenu* file = bar->actions().at(0)->menu();
    bar->setActiveAction(bar->actions().at(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_EQ(StatusText(), u"");

    QAction* saveAs = MenuAction(bar, ID_FILE_SAVE_AS);
    QTest::mouseMove(file, file->actionGeometry(saveAs).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->activeAction() == saveAs; }));
    EXPECT_EQ(StatusText(), u"Save the active document with a new name");

    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
    Pump(50);
    EXPECT_EQ(StatusText(), u"Ready");
}

TEST_F(EditorFrameTest, ToolbarButtonsCarryTooltipsAndNeverTakeTheFocus) {
    QToolButton* cut = ToolButton(ID_EDIT_CUT);
    ASSERT_NE(cut, nullptr);
    QHelpEvent help(QEvent::ToolTip, cut->rect().center(), cut->mapToGlobal(cut->rect().center()));
    QApplication::sendEvent(cut, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Cut"));
    EXPECT_EQ(cut->focusPolicy(), Qt::NoFocus);

    // The fourth button after New, Open and Save, past the separator.
    const QList<QToolButton*> buttons = Widget(frame->Toolbar())->findChildren<QToolButton*>();
    QStringList tips;
    for (QToolButton* button : buttons) {
        if (button->defaultAction() != nullptr && !button->defaultAction()->isSeparator()) {
            tips << button->defaultAction()->toolTip();
        }
    }
    EXPECT_EQ(tips, (QStringList{"New", "Open", "Save", "Cut", "Copy", "Paste", "About"}));
}

TEST_F(EditorFrameTest, TabMovesThroughTheFieldsAndWraps) {
    QLineEdit* last = FieldEdit(EditorForm::RowCount - 1);
    last->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->hasFocus(); }));
    EXPECT_EQ(frame->Form().ActiveField(), frame->Form().Field(EditorForm::RowCount - 1));

    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_TRUE(FieldEdit(0)->hasFocus());
    QTest::keyClick(FieldEdit(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(FieldEdit(EditorForm::RowCount - 2)->hasFocus());
}

TEST_F(EditorFrameTest, ToolbarClipboardCommandsActOnTheLastFocusedField) {
    QLineEdit* score = FieldEdit(8);
    QLineEdit* next = FieldEdit(9);
    score->setFocus();
    QTest::keyClicks(score, "Points");
    score->setSelection(0, 3);
    ASSERT_EQ(frame->Form().ActiveField(), frame->Form().Field(8));

    QTest::mouseClick(ToolButton(ID_EDIT_COPY), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Poi"));
    EXPECT_TRUE(score->hasFocus());

    QTest::mouseClick(ToolButton(ID_EDIT_CUT), Qt::LeftButton);
    EXPECT_EQ(score->text(), QStringLiteral("nts"));

    next->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }));
    QTest::mouseClick(ToolButton(ID_EDIT_PASTE), Qt::LeftButton);
    EXPECT_EQ(next->text(), QStringLiteral("Poi"));
    EXPECT_EQ(score->text(), QStringLiteral("nts"));
}

TEST_F(EditorFrameTest, CtrlSSavesWhileAFieldHasTheFocus) {
    QLineEdit* start = FieldEdit(1);
    start->setFocus();
    QTest::keyClicks(start, "Go");
    QTest::keyClick(start, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");
    EXPECT_EQ(start->text(), QStringLiteral("Go"));
}

// The About box opens on F1 but closes again at once under the offscreen platform.
TEST_F(EditorFrameTest, DISABLED_F1OpensTheAboutBoxOverTheFrame) {
    bool opened = false;
    QString caption;
    bool centred = false;
    const QRect frameRect = FrameWidget()->frameGeometry();
    WhenWindowOpens(QStringLiteral("About"), [&](QWidget& dialog) {
        opened = true;
        caption = dialog.windowTitle();
        centred = (dialog.geometry().center() - frameRect.center()).manhattanLength() < 40;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    FieldEdit(3)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FieldEdit(3)->hasFocus(); }));
    QTest::keyClick(FieldEdit(3), Qt::Key_F1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, QStringLiteral("About"));
    EXPECT_TRUE(centred);
}

TEST_F(EditorFrameTest, ExitClosesAtOnceWithoutAsking) {
    QTest::keyClicks(FieldEdit(0), "unsaved");
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    Pump(20);
    EXPECT_FALSE(IsWindow(frame->m_hWnd));
    EXPECT_EQ(loop->Run(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
}

} // namespace
