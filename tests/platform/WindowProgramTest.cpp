#include "tests/platform/support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// This test executable starts through the same entry helper as the programs.
TEST(WindowProgramTest, NoDisplayEndsWithExitCodeOneAndTheDesktopsMessage) {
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
    EXPECT_TRUE(run.readAllStandardError().contains("xcb")) << "the desktop's own message";
}

} // namespace
