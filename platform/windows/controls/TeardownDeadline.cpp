#include "platform/windows/controls/TeardownDeadline.h"

#include <thread>
#include <unistd.h>

void StartTeardownDeadline(std::chrono::milliseconds limit, int exitCode) {
    // The watch shares nothing with the rest of the process, so it stays valid while the
    // statics are destroyed around it; the process's end takes it along.
    std::thread([limit, exitCode] {
        std::this_thread::sleep_for(limit);
        _exit(exitCode);
    }).detach();
}
