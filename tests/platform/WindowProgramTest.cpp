#include "tests/platform/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// This test executable starts through the same entry helper as the programs.
// The desktop's warnings come first; the last line is the program's own, named after it, so
// that the desktop's advice to reinstall is not the last word.
TEST(WindowProgramTest, NoDisplayEndsWithExitCodeOneAndTheProgramsOwnLine) {
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    run.setProcessEnvironment(environment);
    run.start(QString::fromStdString(TestExecutablePath()), {"--gtest_list_tests"});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "no abort";
    EXPECT_EQ(run.exitCode(), 1);
    const QByteArray output = run.readAllStandardError();
    EXPECT_TRUE(output.contains("xcb")) << "the desktop's own warning";
    EXPECT_FALSE(output.contains("Reinstalling")) << output.constData();
    const QByteArray name =
        QFileInfo(QString::fromStdString(TestExecutablePath())).fileName().toUtf8();
    EXPECT_TRUE(output.trimmed().endsWith(
        name + ": cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)"))
        << output.constData();
}

} // namespace
