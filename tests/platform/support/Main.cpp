#include "platform/windows/controls/GuiProgram.h"
#include "tests/platform/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
std::string selfPath;
}

const std::string& TestExecutablePath() {
    return selfPath;
}

int main(int argc, char** argv) {
    selfPath = argv[0];
    // Test discovery runs this binary without the test environment: stay headless there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return RunGuiProgram(argc, argv, [&] {
        testing::InitGoogleTest(&argc, argv);
        const int result = RUN_ALL_TESTS();
        // Windows destroyed by the tests leave their widgets for deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    });
}
