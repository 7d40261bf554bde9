#include "platform/windows/TeardownDeadline.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A teardown that hangs past the limit ends the process with the program's exit code; one that
// finishes in time returns as usual.
TEST(TeardownDeadlineDeathTest, AHungTeardownEndsWithTheProgramsExitCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TeardownDeadline deadline(50ms);
            deadline.Start(3);
            std::this_thread::sleep_for(10s);
        },
        testing::ExitedWithCode(3), "");
}

TEST(TeardownDeadlineTest, ATeardownInTimeReturnsAsUsual) {
    {
        TeardownDeadline deadline(200ms);
        deadline.Start(3);
    }
    // Well past the limit, the process is still here.
    std::this_thread::sleep_for(400ms);
    SUCCEED();
}

} // namespace
