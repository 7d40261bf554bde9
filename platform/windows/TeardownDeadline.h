#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Private to platform/: bounds the time the desktop toolkit may take to tear down after the
// program's last window has gone. Qt 6.4's Wayland platform can wait for ever in that teardown
// (its event thread stays in wl_display_read_events while the display waits for it); the user
// has closed the program by then, so once the limit has passed the process ends at once with the
// program's own exit code. A teardown that finishes in time ends as usual.
class TeardownDeadline {
public:
    explicit TeardownDeadline(std::chrono::milliseconds limit) : limit(limit) {}
    TeardownDeadline(const TeardownDeadline&) = delete;
    TeardownDeadline& operator=(const TeardownDeadline&) = delete;
    // Ends the watch: the teardown has finished.
    ~TeardownDeadline();

    // The teardown begins now; if it has not finished within the limit, the process exits with
    // exitCode.
    void Start(int exitCode);

private:
    std::chrono::milliseconds limit;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watch;
};
