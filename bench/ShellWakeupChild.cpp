/*
 * Brings a child to the state in which its wake-ups are counted, prints "idle" and leaves it
 * running. One watch reports straight after the first paint; the other first clicks Start, then
 * sends Space from a timer that Drop sets again until the Start button is visible. Between these
 * steps control returns to the event loop, so the game can go on.
 */
#include "bench/ShellWakeupChild.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int DropMilliseconds = 150;

QPushButton* StartButton() {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QPushButton*>(widget);
        // Matches the exact caption; with any other, Start() ends the process with code 1.
        if (button != nullptr && button->text() == QStringLiteral("Start")) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

void ReportIdle() {
    std::printf("idle\n");
    // The process stays alive, so without a flush the line could sit in the buffer while the
    // reader waits.
    std::fflush(stdout);
}

IdleAfterFirstPaint::IdleAfterFirstPaint(QObject& painted) : QObject(&painted) {
    painted.installEventFilter(this);
}

bool IdleAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (!seen && watched == parent() && event->type() == QEvent::Paint) {
        seen = true;
        QTimer::singleShot(0, [] { ReportIdle(); });
    }
    return false;
}

PlayOneGameWatch::PlayOneGameWatch(Filter isTarget) : isTarget(isTarget) {}

bool PlayOneGameWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!seen && event->type() == QEvent::Paint && isTarget(watched)) {
        seen = true;
        // With this as context, the timer is dropped if the watch is destroyed first.
        QTimer::singleShot(0, this, [this] { Start(); });
    }
    return false;
}

void PlayOneGameWatch::Start() {
    QPushButton* start = StartButton();
    if (start == nullptr) {
        std::printf("no Start button\n");
        std::fflush(stdout);
        _exit(1);
    }
    start->click();
    QTimer::singleShot(DropMilliseconds, this, [this] { Drop(); });
}

void PlayOneGameWatch::Drop() {
    QPushButton* start = StartButton();
    if (start != nullptr && start->isVisible()) {
        // The game is over; its last sound is still playing.
        ReportIdle();
        return;
    }
    // Without a focused widget this round sends nothing, and the next try comes 150 ms later.
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(focus, &release);
    }
    QTimer::singleShot(DropMilliseconds, this, [this] { Drop(); });
}
