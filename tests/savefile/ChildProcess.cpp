/*
 * Forks a child to run a function and reaps it once, in Wait or, after SIGKILL, in the destructor.
 */
#include "tests/savefile/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::function<int()>& body) {
    pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::_exit(body());
    }
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        Wait();
    }
}

int ChildProcess::Wait() {
    if (pid > 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A reaped pid may be reused, so it must not be signalled again.
        pid = -1;
    }
    return status;
}
