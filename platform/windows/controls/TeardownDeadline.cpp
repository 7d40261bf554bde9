#include "platform/windows/controls/TeardownDeadline.h"

#include <csignal>
#include <ctime>
#include <unistd.h>

namespace {

// The exit code travels with the signal itself, so the handler needs nothing else.
void EndAtDeadline(int /*signal*/, siginfo_t* info, void* /*context*/) {
    _exit(info->si_value.sival_int);
}

} // namespace

void StartTeardownDeadline(std::chrono::milliseconds limit, int exitCode) {
    // A timer of the kernel's rather than a thread of the process's own: the end of a process
    // with one more thread takes a millisecond longer (that thread has to be woken and ended
    // first), and the deadline is armed on every exit.
    struct sigaction action {};
    action.sa_sigaction = EndAtDeadline;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    event.sigev_value.sival_int = exitCode;
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        return;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds.count());
    when.it_value.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds).count());
    timer_settime(timer, 0, &when, nullptr);
    // The signal is taken by a thread that does not block it; the main thread unblocks it here
    // in case the program's start had blocked it.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
}
