// The editor used from the keyboard alone: real key presses go to the dialogs that are open, Qt's
// own file dialog and message boxes as well as the About box, and nothing behind an open dialog
// acts on them.
#include "platform/editor/StandardCommands.h"
#include "platform/windows/operations/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

constexpr const char* DialogTitle = "Open Velk Zobrel Language Pack File";

// Presses keys as the desktop delivers them: to the window, which hands them to its focus.
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void Type(QWidget& window, const char* text) {
    for (const char* c = text; *c != 0; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
    }
}

int VisibleWindows(const QString& title, const char* className = "QWidget") {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count +=
            widget->isVisible() && widget->windowTitle() == title && widget->inherits(className)
                ? 1
                : 0;
    }
    return count;
}

// A dialog left open by a failed check would keep the test waiting in its loop: close it.
void CloseIfStillOpen(QWidget& dialog) {
    QTimer::singleShot(10000, &dialog, [&dialog] {
        if (dialog.isVisible()) {
            ADD_FAILURE() << dialog.windowTitle().toStdString() << " is still open";
            dialog.close();
        }
    });
}

// Once a window with that title is up and has the keyboard, `use` drives it.
void WhenActive(const QString& title, std::function<void(QWidget&)> use,
                const char* className = nullptr) {
    WhenWindowOpens(
        title,
        [use](QWidget& widget) {
            CloseIfStillOpen(widget);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
            use(widget);
        },
        className);
}

const QString AboutTitle = QStringLiteral("About");
const QString EditorTitle = QString::fromStdU16String(std::u16string(EditorFrame::ApplicationName));

class EditorDialogKeysTest : public EditorFixture {
protected:
    // Once the pack file dialog is up and has the keyboard, `use` drives it.
    void WhenFileDialogIsActive(std::function<void(QFileDialog&)> use) {
        WhenActive(
            QString::fromLatin1(DialogTitle),
            [use](QWidget& widget) { use(static_cast<QFileDialog&>(widget)); }, "QFileDialog");
    }

    // The frame's shortcuts and the help key, pressed in `window` while it is open.
    void PressFrameKeys(QWidget& window) {
        Press(window, Qt::Key_N, Qt::ControlModifier);
        Press(window, Qt::Key_S, Qt::ControlModifier);
        Press(window, Qt::Key_O, Qt::ControlModifier);
        Press(window, Qt::Key_F1);
        Pump(50);
    }

    // Nothing behind the dialog changed: the typed text is there, nothing was saved, no second
    // dialog and no About box opened.
    void ExpectNothingBehindChanged(const QString& dialogTitle) {
        EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Go"));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("VelkZobrel.ini"))));
        EXPECT_EQ(VisibleWindows(dialogTitle), 1);
        if (dialogTitle != AboutTitle) {
            EXPECT_EQ(VisibleWindows(AboutTitle), 0);
        }
        EXPECT_EQ(VisibleWindows(QString::fromLatin1(DialogTitle)),
                  dialogTitle == QString::fromLatin1(DialogTitle) ? 1 : 0);
    }

    // Once a dialog has closed, the frame is active again and the field that had the keyboard
    // takes the next keys.
    void ExpectTheKeyboardBackInTheStartField() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == FrameWidget(); }));
        EXPECT_TRUE(FieldEdit(1)->hasFocus());
        Type(*FrameWidget(), "X");
        EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("GoX"));
    }

    void TypeIntoStartField() {
        QLineEdit* start = FieldEdit(1);
        start->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }));
        Type(*FrameWidget(), "Go");
        ASSERT_EQ(start->text(), QStringLiteral("Go"));
    }
};

TEST_F(EditorDialogKeysTest, ANewNameTypedIntoSaveAsAndEnterSavesUnderIt) {
    TypeIntoStartField();
    WhenFileDialogIsActive([](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
        name->clear();
        Type(dialog, "mypack");
        EXPECT_EQ(name->text(), QStringLiteral("mypack"));
        Press(dialog, Qt::Key_Return);
    });
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(Path("mypack")), "[VelkZobrel]\r\nSTART=Go\r\n");
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - mypack");
}

TEST_F(EditorDialogKeysTest, TheOverwriteQuestionIsAnsweredFromTheKeyboard) {
    WriteFile(Path("old.ini"), "[Other]\r\nA=1\r\n");
    TypeIntoStartField();
    WhenFileDialogIsActive([](QFileDialog& dialog) {
        WhenActive(
            dialog.windowTitle(),
            // Y answers the question's Yes button.
            [](QWidget& question) { Press(question, Qt::Key_Y); }, "QMessageBox");
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
        Type(dialog, "old.ini");
        Press(dialog, Qt::Key_Return);
    });
    SendMessageW(frame->hwnd, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadFile(Path("old.ini")), "[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\n");
    ExpectTheKeyboardBackInTheStartField();
    Press(*FrameWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("old.ini")), "[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=GoX\r\n");
}

TEST_F(EditorDialogKeysTest, FrameKeysDoNothingWhileTheOpenDialogIsUpAndEscCancelsIt) {
    TypeIntoStartField();
    WhenFileDialogIsActive([this](QFileDialog& dialog) {
        PressFrameKeys(dialog);
        ExpectNothingBehindChanged(QString::fromLatin1(DialogTitle));
        Press(dialog, Qt::Key_Escape);
    });
    // Ctrl+O as the user presses it, into the frame.
    Press(*FrameWidget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(VisibleWindows(QString::fromLatin1(DialogTitle)), 0);
    EXPECT_EQ(Title(), u"Velk Zobrel Customizer 1.0 - VelkZobrel.ini");
    EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Go"));
}

TEST_F(EditorDialogKeysTest, TheFailedSaveBoxTakesTheKeysAndEnterClosesIt) {
    TypeIntoStartField();
    frame->Form().SetPackPath(QString::fromStdString(Path("no/such/dir/p.ini")).toStdU16String());
    bool answered = false;
    WhenActive(
        EditorTitle,
        [&](QWidget& box) {
            PressFrameKeys(box);
            EXPECT_EQ(VisibleWindows(EditorTitle, "QMessageBox"), 1);
            EXPECT_EQ(VisibleWindows(AboutTitle), 0);
            EXPECT_EQ(VisibleWindows(QString::fromLatin1(DialogTitle)), 0);
            EXPECT_EQ(FieldEdit(1)->text(), QStringLiteral("Go"));
            answered = true;
            Press(box, Qt::Key_Return);
        },
        "QMessageBox");
    Press(*FrameWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(answered);
    EXPECT_EQ(VisibleWindows(EditorTitle, "QMessageBox"), 0);
    ExpectTheKeyboardBackInTheStartField();
}

TEST_F(EditorDialogKeysTest, TheAboutBoxTakesTheKeysFromTheFrameBelowIt) {
    TypeIntoStartField();
    bool answered = false;
    WhenActive(AboutTitle, [&](QWidget& about) {
        PressFrameKeys(about);
        // Keys that still reach the frame below (its window taken active by the desktop, say).
        PressFrameKeys(*FrameWidget());
        ExpectNothingBehindChanged(AboutTitle);
        answered = true;
        Press(about, Qt::Key_Escape);
    });
    Press(*FrameWidget(), Qt::Key_F1);
    EXPECT_TRUE(answered);
    EXPECT_EQ(VisibleWindows(AboutTitle), 0);
    // The frame's keys work again once it has closed.
    Press(*FrameWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(Path("VelkZobrel.ini")), "[VelkZobrel]\r\nSTART=Go\r\n");
}

} // namespace
