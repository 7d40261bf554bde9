/*
 * A watcher thread sleeps on a condition variable until the destructor sets a flag or the limit
 * runs out, in which case it ends the process.
 */
#include "platform/windows/TeardownDeadline.h"

#include <cstdio>
#include <cstdlib>

TeardownDeadline::~TeardownDeadline() {
    {
        // Set under the mutex, so the watcher cannot miss the change between testing the flag and
        // going to sleep.
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    if (watch.joinable()) {
        watch.join();
    }
}

void TeardownDeadline::Start(int exitCode) {
    if (watch.joinable()) {
        return;
    }
    watch = std::thread([this, exitCode] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, limit, [this] { return done; })) {
            std::fflush(nullptr);
            std::_Exit(exitCode);
        }
    });
}
