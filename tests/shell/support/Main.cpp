#include "platform/windows/controls/StandardControls.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "shell/GameResources.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test environment: stay headless there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    RegisterStandardControls();
    RegisterGameResources();
    // The frame's idle step registers with the thread's loop, as in the program.
    MessageLoop loop;
    return RUN_ALL_TESTS();
}
