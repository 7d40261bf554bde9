#include "platform/input/DeviceWake.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// A pipe stands in for a controller's event device: what is written is the device's input, and
// closing the writing end is the device going away.
TEST(DeviceWake, InputWakesOnlyWhileEnabledAndAGoneDeviceStopsWaking) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("event0").toStdString();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int wakes = 0;
    DeviceWake wake(path, [&] { ++wakes; });
    ASSERT_TRUE(wake.Open());
    const int device = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(device, 0);
    const char event[24] = {};

    ASSERT_EQ(write(device, event, sizeof event), static_cast<ssize_t>(sizeof event));
    QTest::qWait(50);
    EXPECT_EQ(wakes, 0) << "disabled at first";

    // Enabling throws away what came while disabled.
    wake.SetEnabled(true);
    QTest::qWait(50);
    EXPECT_EQ(wakes, 0);
    ASSERT_EQ(write(device, event, sizeof event), static_cast<ssize_t>(sizeof event));
    ASSERT_EQ(write(device, event, sizeof event), static_cast<ssize_t>(sizeof event));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakes > 0; }, 1000));
    QTest::qWait(50);
    EXPECT_EQ(wakes, 1) << "one wake-up reads all that is there";

    wake.SetEnabled(false);
    ASSERT_EQ(write(device, event, sizeof event), static_cast<ssize_t>(sizeof event));
    QTest::qWait(50);
    EXPECT_EQ(wakes, 1);

    wake.SetEnabled(true);
    close(device);
    QTest::qWait(100);
    EXPECT_FALSE(wake.Open()) << "the device is gone";
    EXPECT_EQ(wakes, 1);
}
