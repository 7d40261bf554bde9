/*
 * Implements the calls that read or change a window's text, stored values, relations and focus,
 * plus a few system services. Text goes through messages, so a window's own procedure can answer,
 * while styles, ids and relations come straight from the WindowObject. Focus and activation are
 * asked of Qt and mapped back to handles.
 */
#include "platform/windows/operations/WindowOperations.h"

#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/ControlClass.h"

#include <QApplication>
#include <chrono>
#include <thread>

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (LiveWindow(hwnd) == nullptr) {
        return FALSE;
    }
    // A null text is sent as an empty one, so handlers always get a string from here.
    return SendMessageW(hwnd, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(text != nullptr ? text : u"")) != 0
               ? TRUE
               : FALSE;
}

// maxCount includes the terminator. Rejecting zero and negative values first matters, as a
// negative count would turn into a huge room once cast to WPARAM.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (LiveWindow(hwnd) == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    return LiveWindow(hwnd) != nullptr
               ? static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0))
               : 0;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWL_ID:
        return static_cast<LONG>(window->id);
    case GWLP_USERDATA:
        return static_cast<LONG>(window->userData);
    default:
        return 0;
    }
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    // Read before the switch overwrites it. A result of 0 may therefore be a real previous value
    // as well as a failure.
    const LONG previous = GetWindowLongW(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        window->id = static_cast<UINT>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

HWND GetParent(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    // A top-level window answers with its owner, or null if it has none.
    return window->IsChild() ? window->parent : window->owner;
}

HWND GetDlgItem(HWND parent, int id) {
    WindowObject* window = LiveWindow(parent);
    if (window == nullptr) {
        return nullptr;
    }
    // Searches direct children only and returns the first match, so with duplicate ids the
    // earliest created wins.
    for (HWND child : window->children) {
        if (const WindowObject* control = LiveWindow(child);
            control != nullptr && static_cast<int>(control->id) == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? static_cast<int>(window->id) : 0;
}

HWND SetFocus(HWND hwnd) {
    // Taken before the focus moves, since it is the return value even when hwnd is not live and
    // nothing changes.
    HWND previous = GetFocus();
    WindowObject* window = LiveWindow(hwnd);
    if (window != nullptr && window->widget != nullptr) {
        window->widget->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

HWND GetFocus() {
    const WindowObject* window = WindowOfWidget(QApplication::focusWidget());
    return window != nullptr ? window->handle : nullptr;
}

HWND GetActiveWindow() {
    const WindowObject* window = WindowOfWidget(QApplication::activeWindow());
    return window != nullptr ? window->handle : nullptr;
}

short GetKeyState(int virtualKey) {
    const Qt::KeyboardModifiers held = WindowSystem::Instance().HeldModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT:
        down = held.testFlag(Qt::ShiftModifier);
        break;
    case VK_CONTROL:
        down = held.testFlag(Qt::ControlModifier);
        break;
    case VK_MENU:
        down = held.testFlag(Qt::AltModifier);
        break;
    default:
        break;
    }
    // The top bit means held, which makes the short negative; callers may test either. Keys other
    // than these three report as up.
    return down ? static_cast<short>(0x8000) : 0;
}

void Sleep(DWORD milliseconds) {
    // Blocks the calling thread, so no Qt events are handled on it meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps about every 49.7 days. Unsigned
    // subtraction of two readings stays right across one wrap.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

BOOL MessageBeep(UINT) {
    QApplication::beep();
    return TRUE;
}
