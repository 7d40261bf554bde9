/*
 * Wakes the event loop through a socket notifier on a non-blocking device descriptor, discarding
 * the bytes before the callback runs. The notifier exists exactly when the open succeeded, and the
 * descriptor turns negative again once a read shows the device gone.
 */
#include "platform/input/DeviceWake.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

DeviceWake::DeviceWake(const std::string& path, std::function<void()> onInput)
    : input(std::move(onInput)) {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    notifier->setEnabled(false);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
        if (Drain()) {
            input();
        }
    });
}

DeviceWake::~DeviceWake() {
    notifier.reset();
    if (fd >= 0) {
        close(fd);
    }
}

void DeviceWake::SetEnabled(bool enabled) {
    if (fd < 0 || notifier->isEnabled() == enabled) {
        return;
    }
    // Drained first, since waiting input would fire the notifier at once; on failure the device is
    // already closed.
    if (enabled && !Drain()) {
        return;
    }
    notifier->setEnabled(enabled);
}

bool DeviceWake::Drain() {
    char events[1024];
    for (;;) {
        const ssize_t length = read(fd, events, sizeof events);
        if (length > 0) {
            continue;
        }
        // EAGAIN means that everything waiting has been read.
        if (length < 0 && (errno == EAGAIN || errno == EINTR)) {
            return true;
        }
        // Unplugged: the device reports an error from now on and would wake the loop forever.
        notifier->setEnabled(false);
        close(fd);
        fd = -1;
        return false;
    }
}
