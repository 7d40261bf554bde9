#pragma once

#include <QObject>

class QWidget;

// What a measured child process does once the widget it watches has been painted for the first
// time, named by its first argument:
//   first-frame: reports the time of that frame and its peak memory, then ends at once, without
//     tearing anything down: "frame <monotonic ns> <peak kB>".
//   idle: reports the processor time used while idle for a few seconds afterwards and ends:
//     "idle-cpu <us>".
//   close: reports the frame as first-frame does, followed by the window's id on the display
//     ("frame <ns> <kB> <window id>"), and stays. The benchmark then closes the window as the
//     window manager does: on X with a WM_DELETE_WINDOW message to that window; without a
//     window manager (offscreen) it writes a line on the child's standard input, at which the
//     child asks its own window to close through the platform's close, the path a window
//     manager's close takes. The program then ends as it does for the user.
enum class AfterFirstFrame { Exit, Idle, StayForClose };

AfterFirstFrame AfterFirstFrameFromArguments(int argc, char** argv);

void ReportAfterFirstPaint(QWidget& painted, AfterFirstFrame after);

// The same for the first paint of any widget that `isTarget` accepts.
class FirstPaintWatch : public QObject {
public:
    using Filter = bool (*)(QObject* watched);
    FirstPaintWatch(Filter isTarget, AfterFirstFrame after);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter isTarget;
    AfterFirstFrame after;
    bool seen = false;
};
