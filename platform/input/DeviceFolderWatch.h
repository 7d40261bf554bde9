#pragma once

// Private to platform/: learns of devices being plugged in and out without polling, from the
// kernel's notifications on the device folder (/dev/input). While the folder does not exist
// (a machine without input devices yet), its parent is watched for it to appear.

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

class DeviceFolderWatch {
public:
    // changed runs from the event loop after entries of the folder were added, removed or had
    // their permissions changed (the desktop grants access a moment after a device appears).
    DeviceFolderWatch(std::string folder, std::function<void()> changed);
    ~DeviceFolderWatch();
    DeviceFolderWatch(const DeviceFolderWatch&) = delete;
    DeviceFolderWatch& operator=(const DeviceFolderWatch&) = delete;

    // False when the kernel gave no watch at all: hot-plugging is then not noticed.
    bool Watching() const { return notifier != nullptr; }

private:
    void WatchFolderOrParent();
    void OnReadable();

    std::string folder;
    std::function<void()> changed;
    int inotify = -1;
    int folderWatch = -1;
    int parentWatch = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

// Whether the folder holds an event device whose keys the kernel lists as a joystick's or a
// gamepad's (from the world-readable /sys/class/input/<name>/device/capabilities/key), so that
// SDL is loaded at start-up only on machines that have a controller plugged in.
bool AnyControllerDevice(const std::string& folder);

// Whether a key capability bitmap (hexadecimal words as the kernel lists them, the highest word
// first) holds a joystick's or a gamepad's buttons.
bool HasControllerKeys(const std::string& bitmap);
