#pragma once

#include "platform/Types.h"
#include "platform/windows/core/state/MessageHandler.h"
#include "platform/windows/core/state/Messages.h"

#include <span>

// A program window as a class: its messages reach ProcessMessage first; what it leaves
// unhandled goes to the default procedure (DefWindowProcW, or the dialog default for dialogs).
class WindowImpl : public MessageHandler {
public:
    WindowImpl() = default;
    // Destroys the window if it still exists; its last messages then go to the default only.
    ~WindowImpl() override;

    // As CreateWindowExW, for a class registered before; hwnd is set before WM_CREATE.
    HWND CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                  int width, int height, HWND parent, UINT id, void* createParam = nullptr);
    // The rectangle is in the parent's client coordinates (screen coordinates for top-level).
    HWND Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR text, DWORD style,
                DWORD exStyle = 0, UINT id = 0, void* createParam = nullptr);
};

// A message map: entries are tested in order, and the first that matches and leaves handled
// set answers the message.
template <class Owner> struct MessageMapEntry {
    using Handler = LRESULT (Owner::*)(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    UINT message = 0;
    // For WM_COMMAND entries: the range of ids (LOWORD of wParam) and the notification code
    // (HIWORD of wParam), -1 for any code.
    UINT firstId = 0;
    UINT lastId = 0xFFFF;
    int code = -1;
    Handler handler = nullptr;
};

template <class Owner>
constexpr MessageMapEntry<Owner> OnMessage(UINT message,
                                           typename MessageMapEntry<Owner>::Handler handler) {
    return {message, 0, 0xFFFF, -1, handler};
}

template <class Owner>
constexpr MessageMapEntry<Owner> OnCommand(UINT id,
                                           typename MessageMapEntry<Owner>::Handler handler) {
    return {WM_COMMAND, id, id, -1, handler};
}

template <class Owner>
constexpr MessageMapEntry<Owner> OnCommandRange(UINT firstId, UINT lastId,
                                                typename MessageMapEntry<Owner>::Handler handler) {
    return {WM_COMMAND, firstId, lastId, -1, handler};
}

template <class Owner>
constexpr MessageMapEntry<Owner> OnNotification(int code, UINT firstId, UINT lastId,
                                                typename MessageMapEntry<Owner>::Handler handler) {
    return {WM_COMMAND, firstId, lastId, code, handler};
}

template <class Owner>
LRESULT DispatchMessageMap(Owner& owner, std::span<const MessageMapEntry<Owner>> map, UINT message,
                           WPARAM wParam, LPARAM lParam, bool& handled) {
    for (const auto& entry : map) {
        if (entry.message != message) {
            continue;
        }
        if (message == WM_COMMAND) {
            const UINT id = LOWORD(wParam);
            if (id < entry.firstId || id > entry.lastId ||
                (entry.code >= 0 && HIWORD(wParam) != static_cast<WORD>(entry.code))) {
                continue;
            }
        }
        handled = true;
        const LRESULT result = (owner.*entry.handler)(message, wParam, lParam, handled);
        if (handled) {
            return result;
        }
    }
    handled = false;
    return 0;
}
