/*
 * Checks how a controller is told apart by its key bitmap, and that a folder watch reports changes
 * even to a folder made after the watch. The watch calls back through the Qt event loop, so each
 * check waits in that loop.
 */
#include "platform/input/DeviceFolderWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(DeviceFolderWatch, ControllersAreKnownByTheirKeys) {
    const struct {
        // Hexadecimal 64-bit words, highest first. In the joystick row, bit 32 of word 4 is key 4
        // * 64 + 32 = 288. The keyboard has bits in word 13, above every controller row, so a high
        // key number alone proves nothing.
        const char* device;
        const char* keys;
        bool controller;
    } cases[] = {
        {"gamepad (south, east, north, west, shoulders, select, start, mode, thumbs)",
         "7cdb000000000000 0 0 0 0", true},
        {"joystick (trigger)", "100000000 0 0 0 0", true},
        {"dance mat (first extra trigger)", "1 0 0 0 0 0 0 0 0 0 0 0", true},
        {"keyboard",
         "120013 0 0 0 0 0 0 0 0 1000 402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe",
         false},
        {"mouse", "1f0000 0 0 0 0", false},
        {"power button", "10000000000000 0", false},
        {"nothing", "", false},
        {"not a bitmap", "zz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(HasControllerKeys(c.keys), c.controller);
    }
}

TEST(DeviceFolderWatch, ReportsChangesAndAFolderThatAppearsLater) {
    QTemporaryDir parent;
    const QString folder = parent.filePath("input");
    int changes = 0;
    DeviceFolderWatch watch(folder.toStdString(), [&] { ++changes; });
    ASSERT_TRUE(watch.Watching());

    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 1000)) << "the folder appeared";
    const struct {
        const char* name;
        std::function<bool()> change;
    } steps[] = {
        {"a device appears", [&] { return QFile(folder + "/event3").open(QIODevice::WriteOnly); }},
        {"its access changes",
         [&] { return QFile::setPermissions(folder + "/event3", QFile::ReadOwner); }},
        {"it goes", [&] { return QFile::remove(folder + "/event3"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Counted afresh for each step, and compared with > because one step may be reported more
        // than once.
        const int before = changes;
        ASSERT_TRUE(step.change());
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > before; }, 1000));
    }

    // Gone and back: the watch follows the folder again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Both waits let pending reports arrive before the count is taken, so that only event4 can
    // raise it.
    QTest::qWait(50);
    ASSERT_TRUE(QDir().mkdir(folder));
    QTest::qWait(50);
    const int before = changes;
    ASSERT_TRUE(QFile(folder + "/event4").open(QIODevice::WriteOnly));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > before; }, 1000));
}
