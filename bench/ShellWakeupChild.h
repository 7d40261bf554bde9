#pragma once

#include <QObject>

// What a child process of the shell benchmark does for the wake-up figure: once its window is
// idle it prints "idle" on its standard output and does nothing more, so that the benchmark can
// count the process's wake-ups from outside until it ends the process.
void ReportIdle();

// In the minimal program: reports idle at the first paint of `painted`, which owns the watch.
class IdleAfterFirstPaint : public QObject {
public:
    explicit IdleAfterFirstPaint(QObject& painted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool seen = false;
};

// In the game: at the first paint of a widget that isTarget accepts, presses Start, drops every
// brick at once (Space) with the sound on until the game is over, then reports idle.
class PlayOneGameWatch : public QObject {
public:
    using Filter = bool (*)(QObject* watched);
    explicit PlayOneGameWatch(Filter isTarget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void Drop();

    Filter isTarget;
    bool seen = false;
};
