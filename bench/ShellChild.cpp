/*
 * Waits for a first paint through an event filter, then prints one line of figures and ends the
 * process. Each filter acts on its first matching Paint event only, and hands over to a zero timer
 * because a filter sees the event before the widget handles it. From there the run either prints
 * the frame time with peak memory, or measures processor time across a fixed wait. The timers need
 * a running event loop.
 */
#include "bench/ShellChild.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int IdleMilliseconds = 3000;

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Sums user and system time of all threads: 1 s + 2 s and 300000 us + 900000 us give 4200000.
    return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// The process's own peak resident size. The parent cannot take it from wait4: a spawned child
// starts with the parent's high-water mark, which the larger parent then always sets.
long PeakKilobytes() {
    // Stays 0 if the file cannot be opened or has no VmHWM line.
    long peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r"); status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return peak;
}

void Finish() {
    // _exit does not flush stdio, so a line still buffered for a pipe would be lost without this.
    std::fflush(stdout);
    _exit(0);
}

// Runs once the paint in progress has finished.
void AfterFirstPaint(bool idle) {
    QTimer::singleShot(0, [idle] {
        if (!idle) {
            std::printf("frame %lld %ld\n", MonotonicNanoseconds(), PeakKilobytes());
            Finish();
        }
        const long long before = CpuMicroseconds();
        QTimer::singleShot(IdleMilliseconds, [before] {
            std::printf("idle-cpu %lld\n", CpuMicroseconds() - before);
            Finish();
        });
    });
}

class OnePaint : public QObject {
public:
    OnePaint(QObject& painted, bool idle) : QObject(&painted), painted(painted), idle(idle) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && watched == &painted && event->type() == QEvent::Paint) {
            seen = true;
            AfterFirstPaint(idle);
        }
        // False lets the paint go on to the widget.
        return false;
    }

private:
    QObject& painted;
    bool idle;
    bool seen = false;
};

} // namespace

void ReportAfterFirstPaint(QObject& painted, bool idle) {
    // The watch belongs to the watched object.
    painted.installEventFilter(new OnePaint(painted, idle));
}

FirstPaintWatch::FirstPaintWatch(Filter isTarget, bool idle) : isTarget(isTarget), idle(idle) {}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!seen && event->type() == QEvent::Paint && isTarget(watched)) {
        seen = true;
        AfterFirstPaint(idle);
    }
    return false;
}
