/*
 * Prints a measurement on standard output after a widget's first paint. Two event filters detect
 * that paint, one bound to a given widget and one asking a predicate about the watched object;
 * each sets its seen flag and calls AfterFirstPaint, which defers the report to the event loop.
 * The chosen mode then ends the process, measures idle processor time first, or keeps the window
 * open until input arrives.
 */
#include "bench/ShellChild.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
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
    // User and system time are summed for the whole process: 1 s 200000 us user and 0 s 300000 us
    // system give 1500000.
    return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// The process's own peak resident size. The parent cannot take it from wait4: a spawned child
// starts with the parent's high-water mark, which the larger parent then always sets.
long PeakKilobytes() {
    long peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r"); status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            // A line that does not match leaves peak untouched, so a missing file or entry yields
            // 0.
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return peak;
}

void Finish() {
    // _exit does not flush stdio buffers, so without this a report written to a pipe could be
    // lost.
    std::fflush(stdout);
    _exit(0);
}

// The top-level window of `painted` closes at the first line on standard input.
void CloseAtInput(QWidget& painted) {
    QWidget* window = painted.window();
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(input, &QSocketNotifier::activated, window, [input, window] {
        // The notifier would keep firing while input is unread or at end of file, so it is
        // switched off at the first activation.
        input->setEnabled(false);
        char line[16];
        if (read(STDIN_FILENO, line, sizeof line) > 0 && window->windowHandle() != nullptr) {
            window->windowHandle()->close();
        }
    });
}

// Runs once the paint in progress has finished.
void AfterFirstPaint(QWidget& painted, AfterFirstFrame after) {
    QTimer::singleShot(0, [shown = QPointer<QWidget>(&painted), after] {
        if (after == AfterFirstFrame::StayForClose) {
            // The widget may be destroyed before the timer runs; the QPointer is then null, and
            // there is no window to report.
            if (shown == nullptr) {
                Finish();
            }
            std::printf("frame %lld %ld %llu\n", MonotonicNanoseconds(), PeakKilobytes(),
                        static_cast<unsigned long long>(shown->window()->winId()));
            std::fflush(stdout);
            CloseAtInput(*shown);
            return;
        }
        if (after == AfterFirstFrame::Exit) {
            std::printf("frame %lld %ld\n", MonotonicNanoseconds(), PeakKilobytes());
            Finish();
        }
        // Sampled after the first frame, so the difference leaves out start-up cost.
        const long long before = CpuMicroseconds();
        QTimer::singleShot(IdleMilliseconds, [before] {
            std::printf("idle-cpu %lld\n", CpuMicroseconds() - before);
            Finish();
        });
    });
}

class OnePaint : public QObject {
public:
    OnePaint(QWidget& painted, AfterFirstFrame after)
        : QObject(&painted), painted(painted), after(after) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && watched == &painted && event->type() == QEvent::Paint) {
            seen = true;
            AfterFirstPaint(painted, after);
        }
        // The filter runs before the widget handles the event; returning false lets the paint go
        // ahead.
        return false;
    }

private:
    QWidget& painted;
    AfterFirstFrame after;
    bool seen = false;
};

} // namespace

AfterFirstFrame AfterFirstFrameFromArguments(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "idle") == 0) {
        return AfterFirstFrame::Idle;
    }
    if (argc > 1 && std::strcmp(argv[1], "close") == 0) {
        return AfterFirstFrame::StayForClose;
    }
    return AfterFirstFrame::Exit;
}

void ReportAfterFirstPaint(QWidget& painted, AfterFirstFrame after) {
    // The watch belongs to the watched object.
    painted.installEventFilter(new OnePaint(painted, after));
}

FirstPaintWatch::FirstPaintWatch(Filter isTarget, AfterFirstFrame after)
    : isTarget(isTarget), after(after) {}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    // isTarget is asked only about paint events, and an accepted object that is not a widget
    // leaves the watch running.
    if (!seen && event->type() == QEvent::Paint && isTarget(watched)) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            seen = true;
            AfterFirstPaint(*widget, after);
        }
    }
    return false;
}
