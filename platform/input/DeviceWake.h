#pragma once

// Private to platform/: wakes the event loop when a controller's event device has input, so a
// controller at rest costs no wake-ups at all. The device is read by SDL; this second reader
// of the same device (the kernel gives each reader every event) only learns that something
// happened, and throws the events away.

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

class DeviceWake {
public:
    // Opens the event device at path; Open() is false when it cannot. input
    // runs from the event loop; it must not delete this object.
    DeviceWake(const std::string& path, std::function<void()> input);
    ~DeviceWake();
    DeviceWake(const DeviceWake&) = delete;
    DeviceWake& operator=(const DeviceWake&) = delete;

    // False once the device is gone.
    bool Open() const { return fd >= 0; }
    // While disabled (as at first), input wakes nothing; enabling throws away what came
    // meanwhile.
    void SetEnabled(bool enabled);

private:
    // False when the device is gone: it is closed and wakes no more.
    bool Drain();

    int fd = -1;
    std::function<void()> input;
    std::unique_ptr<QSocketNotifier> notifier;
};
