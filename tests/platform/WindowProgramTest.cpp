#include "tests/platform/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// This test executable starts through the same entry helper as the programs. Without a display
// or with a platform plugin that is not installed it must end with 1, not abort; the desktop's
// warnings come first, and the last line is the program's own, named after it, so that the
// desktop's advice to reinstall is not the last word.
TEST(WindowProgramTest, WithoutADisplayItEndsWithOneAndALineOfItsOwn) {
    const QByteArray name =
        QFileInfo(QString::fromStdString(TestExecutablePath())).fileName().toUtf8();
    struct Case {
        const char* platform;
        const char* display; // null: unset
        const char* waylandDisplay;
        QByteArray lastLine;
    };
    const Case cases[] = {
        {"xcb", nullptr, nullptr,
         ": cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)"},
        {"xcb", ":9917", nullptr,
         ": cannot open a window: the display cannot be reached (DISPLAY=:9917)"},
        {"wayland", nullptr, "zobrel-no-such-compositor",
         ": cannot open a window: the display cannot be reached "
         "(WAYLAND_DISPLAY=zobrel-no-such-compositor)"},
        // A plugin that is not installed is named, with those that are, and the display is
        // not blamed.
        {"zobrel-no-such-plugin", ":0", nullptr,
         ": cannot open a window: no Qt platform plugin \"zobrel-no-such-plugin\" "
         "(QT_QPA_PLATFORM=zobrel-no-such-plugin); installed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine.constData());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", c.platform);
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        if (c.display != nullptr) {
            environment.insert("DISPLAY", c.display);
        }
        if (c.waylandDisplay != nullptr) {
            environment.insert("WAYLAND_DISPLAY", c.waylandDisplay);
        }
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(QString::fromStdString(TestExecutablePath()), {"--gtest_list_tests"});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "no abort";
        EXPECT_EQ(run.exitCode(), 1);
        const QByteArray output = run.readAllStandardError();
        EXPECT_TRUE(output.contains(c.platform)) << "the desktop's own warning";
        EXPECT_FALSE(output.contains("Reinstalling")) << output.constData();
        const QByteArray trimmed = output.trimmed();
        const QByteArray lastLine = trimmed.mid(trimmed.lastIndexOf('\n') + 1);
        EXPECT_TRUE(lastLine.startsWith(name + c.lastLine)) << output.constData();
        EXPECT_EQ(output.count(name + ": cannot open a window"), 1) << output.constData();
    }
}

} // namespace
