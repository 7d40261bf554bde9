#include "platform/windows/core/objects/MessageQueue.h"

#include "platform/windows/core/objects/WindowObject.h"

// PostMessageW lives beside the window object, which handles the posted messages.

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? window->Send(message, wParam, lParam) : 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || procedure != nullptr || id == 0) {
        return 0;
    }
    return window->SetTimer(id, milliseconds) ? id : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr && window->KillTimer(id) ? TRUE : FALSE;
}
