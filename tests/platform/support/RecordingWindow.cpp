/*
 * Keeps a log of the messages a test window receives and gives tests the means to drive it. A
 * message is logged first and then handed to the answer registered for its number, if there is
 * one. Pump() and ShowAndActivate() run the Qt event loop so that queued work arrives before a
 * test looks at the log.
 */
#include "tests/platform/support/RecordingWindow.h"

#include "platform/windows/core/objects/WindowObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

// While this body runs the override and the log still exist, so messages sent by DestroyWindow()
// can still be logged and answered.
RecordingWindow::~RecordingWindow() {
    if (IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

LRESULT RecordingWindow::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Logged before the answer runs, so messages that the answer itself causes come later in the
    // log.
    received.push_back({message, wParam, lParam});
    const auto answer = answers.find(message);
    if (answer != answers.end()) {
        return answer->second(wParam, lParam, handled);
    }
    handled = false;
    return 0;
}

std::vector<RecordingWindow::Received> RecordingWindow::Of(UINT message) const {
    std::vector<Received> result;
    std::copy_if(received.begin(), received.end(), std::back_inserter(result),
                 [message](const Received& r) { return r.message == message; });
    return result;
}

std::vector<UINT> RecordingWindow::Sequence(std::initializer_list<UINT> wanted) const {
    std::vector<UINT> result;
    for (const Received& r : received) {
        if (std::find(wanted.begin(), wanted.end(), r.message) != wanted.end()) {
            result.push_back(r.message);
        }
    }
    return result;
}

LPCWSTR TestWindowClass() {
    // The static initializer runs once however often the name is asked for.
    static const bool registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.hbrBackground = COLOR_WINDOW + 1;
        windowClass.lpszClassName = u"PlatformTestWindow";
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return u"PlatformTestWindow";
}

void Pump(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // The body runs at least once, so Pump(0) still delivers what is already queued.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    } while (clock.elapsed() < milliseconds);
    QCoreApplication::processEvents();
}

bool ShowAndActivate(HWND window) {
    ShowWindow(window, SW_SHOW);
    WindowObject* object = LiveWindow(window);
    if (object == nullptr || object->widget == nullptr) {
        return false;
    }
    object->widget->activateWindow();
    return QTest::qWaitForWindowActive(object->widget);
}
