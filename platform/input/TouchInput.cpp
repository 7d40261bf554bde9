/*
 * Turns a widget's Qt touch events into the course of one finger for a listener. TouchInput looks
 * up the widget behind a window handle and installs a TouchFilter on it; the filter takes up a
 * pressed finger, follows it by its id and passes on its rounded positions. The listener is held
 * by reference, so it has to outlive the TouchInput.
 */
#include "platform/input/TouchInput.h"

#include "platform/windows/core/objects/WindowObject.h"

#include <QPointer>
#include <QTouchEvent>
#include <QWidget>
#include <cmath>

class TouchFilter : public QObject {
public:
    TouchFilter(QWidget* watchedWidget, TouchListener& touchListener)
        : widget(watchedWidget), listener(touchListener) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget) {
            return false;
        }
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            Follow(static_cast<QTouchEvent&>(*event));
            // Taken: no mouse events are made of it.
            event->accept();
            return true;
        case QEvent::TouchCancel:
            // With no finger followed there is no course to end, so the listener hears nothing;
            // otherwise it gets the last reported position.
            if (finger >= 0) {
                finger = -1;
                listener.OnTouch(TouchPhase::Cancel, last);
            }
            event->accept();
            return true;
        default:
            return false;
        }
    }

    QPointer<QWidget> widget;

private:
    void Follow(const QTouchEvent& event) {
        for (const QEventPoint& point : event.points()) {
            // Only a new press starts a course: a second finger already down when the first lifts
            // is not taken up.
            if (finger < 0 && point.state() == QEventPoint::Pressed) {
                finger = point.id();
                Report(TouchPhase::Down, point);
            } else if (point.id() == finger) {
                if (point.state() == QEventPoint::Released) {
                    finger = -1;
                    Report(TouchPhase::Up, point);
                } else if (point.state() == QEventPoint::Updated) {
                    Report(TouchPhase::Move, point);
                }
            }
        }
    }

    void Report(TouchPhase phase, const QEventPoint& point) {
        const QPointF at = point.position();
        // Halves round away from zero: 10.5 becomes 11 and -0.5 becomes -1.
        last = {static_cast<LONG>(std::lround(at.x())), static_cast<LONG>(std::lround(at.y()))};
        listener.OnTouch(phase, last);
    }

    TouchListener& listener;
    int finger = -1;
    POINT last{};
};

TouchInput::TouchInput(HWND window, TouchListener& listener) {
    WindowObject* object = LiveWindow(window);
    QWidget* widget = object != nullptr ? object->widget.data() : nullptr;
    if (widget == nullptr) {
        return;
    }
    filter = std::make_unique<TouchFilter>(widget, listener);
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    widget->installEventFilter(filter.get());
}

TouchInput::~TouchInput() {
    // The QPointer turns null if the widget is destroyed first.
    if (filter != nullptr && filter->widget != nullptr) {
        filter->widget->removeEventFilter(filter.get());
        filter->widget->setAttribute(Qt::WA_AcceptTouchEvents, false);
    }
}
