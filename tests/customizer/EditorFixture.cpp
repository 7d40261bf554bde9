/*
 * Gives a test a live editor window in a temporary working directory, along with helpers that
 * reach the Qt widgets behind window handles and answer windows as they open. The working
 * directory is set before the frame is created and restored after it is gone, and the message loop
 * outlives the frame. Answers run from timers, so they fire only while an event loop is turning,
 * including the loop of the modal window they are waiting for.
 */
#include "tests/customizer/EditorFixture.h"

#include "customizer/EditorResources.h"
#include "platform/editor/CommonControls.h"
#include "platform/editor/StandardCommands.h"
#include "platform/windows/controls/StatusBar.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

void EditorFixture::SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_COOL_CLASSES;
    InitCommonControlsEx(&controls);
    RegisterEditorResources();
}

void EditorFixture::SetUp() {
    ASSERT_TRUE(directory.isValid());
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(directory.path());
    if (!workingSubfolder.empty()) {
        // The plain system calls take the name's bytes as they are, where QDir would need a
        // QString. The relative name works because the process is already inside the temporary
        // directory.
        ASSERT_EQ(::mkdir(workingSubfolder.c_str(), 0755), 0);
        ASSERT_EQ(::chdir(workingSubfolder.c_str()), 0);
    }
    loop = std::make_unique<MessageLoop>();
    frame = std::make_unique<EditorFrame>();
    ASSERT_NE(frame->CreateFrame(), nullptr);
    frame->ShowFrame(SW_SHOW);
    QWidget* widget = FrameWidget();
    ASSERT_NE(widget, nullptr);
    widget->activateWindow();
    // Activation arrives asynchronously from the window system, so the test body must not start
    // before it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    Pump();
}

void EditorFixture::TearDown() {
    // TearDown also runs when SetUp stopped early, and a test may have closed the window itself.
    if (frame && IsWindow(frame->hwnd)) {
        DestroyWindow(frame->hwnd);
        // Destroying the frame ends the run as closing it does. The loop takes the quit here:
        // left pending, it would end the next test's loop and its dialogs at once.
        EXPECT_EQ(loop->Run(), 0);
    }
    frame.reset();
    loop.reset();
    // Runs pending deleteLater calls now, so that no widget of this test is left among the
    // top-level windows the next one searches.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previousDirectory);
    if (!workingSubfolder.empty()) {
        // QTemporaryDir removes only the entries Qt can name.
        std::error_code ignored;
        // Has to happen before the directory member is destroyed; the error code keeps a failed
        // removal from throwing.
        std::filesystem::remove_all(directory.path().toStdString() + "/" + workingSubfolder,
                                    ignored);
    }
}

QWidget* EditorFixture::Widget(HWND hwnd) const {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? window->widget.data() : nullptr;
}

QWidget* EditorFixture::FrameWidget() const {
    return Widget(frame->hwnd);
}

QLineEdit* EditorFixture::FieldEdit(int row) const {
    return qobject_cast<QLineEdit*>(Widget(frame->Form().Field(row)));
}

QToolButton* EditorFixture::ToolButton(WORD command) const {
    // Matches the command number kept as a property on the button's action. An action without the
    // property reads as 0, so 0 is no useful argument.
    for (QToolButton* button : Widget(frame->Toolbar())->findChildren<QToolButton*>()) {
        QAction* action = button->defaultAction();
        if (action != nullptr && action->property("zobrelCommand").toUInt() == command) {
            return button;
        }
    }
    return nullptr;
}

std::u16string EditorFixture::Title() const {
    char16_t buffer[512] = {};
    // The count leaves out the terminating null; a title longer than 511 units would be cut.
    const int count = GetWindowTextW(frame->hwnd, buffer, 512);
    return std::u16string(buffer, static_cast<std::size_t>(count));
}

std::u16string EditorFixture::StatusText() const {
    WindowObject* bar = LiveWindow(frame->StatusBar());
    if (bar == nullptr) {
        return {};
    }
    // In simple mode the bar's text is held under its own index, apart from the parts.
    if (bar->simpleMode) {
        return bar->partTexts[static_cast<int>(SB_SIMPLEID)];
    }
    return bar->partTexts[0];
}

std::string EditorFixture::Path(const char* name) const {
    return (directory.path() + QStringLiteral("/") + QString::fromUtf8(name)).toStdString();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing file yields an empty string, just as an empty one does.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

void WhenWindowOpensWithin(const QString& title, const char* className,
                           std::function<void(QWidget&)> answer, int attemptsLeft) {
    // Everything is captured by value because the caller has moved on; className is only a
    // pointer, so pass a string literal.
    QTimer::singleShot(20, [title, className, answer, attemptsLeft] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == title &&
                (className == nullptr || widget->inherits(className))) {
                answer(*widget);
                // Stops at once, since the answer may have destroyed windows that are still in the
                // list.
                return;
            }
        }
        if (attemptsLeft > 0) {
            WhenWindowOpensWithin(title, className, answer, attemptsLeft - 1);
        } else {
            ADD_FAILURE() << "the awaited window did not open";
        }
    });
}

} // namespace

void Pump(int milliseconds) {
    QCoreApplication::processEvents();
    if (milliseconds > 0) {
        QTest::qWait(milliseconds);
    }
    QCoreApplication::processEvents();
}

void WhenWindowOpens(const QString& title, std::function<void(QWidget&)> answer,
                     const char* className) {
    // One check plus 500 retries, 20 ms apart, wait about 10 seconds before the failure is
    // recorded.
    WhenWindowOpensWithin(title, className, std::move(answer), 500);
}
