// The process that the teardown deadline tests watch from outside. Each mode arms the deadline
// for exit code 7 and then ends in its own way.

#include "platform/windows/controls/TeardownDeadline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int DeadlineExitCode = 7;
constexpr int OwnExitCode = 5;

void HangAtExit() {
    std::this_thread::sleep_for(1h);
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    StartTeardownDeadline(200ms, DeadlineExitCode);
    if (std::strcmp(mode, "stderr-blocked") == 0) {
        // Nobody reads the pipe: once it is full this thread waits in write for ever, holding
        // stderr's lock, and a second thread queues behind it on the same lock.
        std::thread([] {
            for (;;) {
                std::fputs("second writer\n", stderr);
            }
        }).detach();
        for (;;) {
            std::fputs("a line nobody reads, long enough to fill the pipe soon\n", stderr);
        }
    }
    if (std::strcmp(mode, "hang-after-main") == 0) {
        std::atexit(HangAtExit);
        return 0;
    }
    // In time: the program's own exit code, and its output flushed.
    std::fputs("flushed", stdout);
    return OwnExitCode;
}
