// The floor for the game's start-up, memory and idle figures: the smallest Qt Widgets program
// with a window of a few controls, measured the same way as the game.
//   first-frame: prints "frame <monotonic ns>" once the window has been painted, then exits.
//   idle: after the first frame, prints "idle-cpu <microseconds>" used over the next seconds.
//   close: prints the frame and its window's id and ends when the window is closed (see
//   ShellChild.h).
//   wakeups: prints "idle" after the first frame and stays, for the wake-up count (see
//   ShellWakeupChild.h).
#include "bench/ShellChild.h"
#include "bench/ShellWakeupChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const AfterFirstFrame after = AfterFirstFrameFromArguments(argc, argv);
    QApplication application(argc, argv);
    QWidget window;
    window.resize(539, 676);
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(432, 15, 88, 25);
    auto* grid = new QCheckBox(QStringLiteral("Grid"), &window);
    grid->setGeometry(432, 95, 88, 25);
    auto* score = new QLabel(QStringLiteral("Score: 0"), &window);
    score->setGeometry(432, 215, 88, 25);
    if (argc > 1 && std::strcmp(argv[1], "wakeups") == 0) {
        new IdleAfterFirstPaint(window);
    } else {
        ReportAfterFirstPaint(window, after);
    }
    window.show();
    return application.exec();
}
