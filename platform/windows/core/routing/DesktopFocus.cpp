/*
 * Works beneath the toolkit on its own xcb connection: one call sets the X input focus directly,
 * the other rewrites a raw key event in place before the toolkit dispatches it.
 */
#include "platform/windows/core/routing/DesktopFocus.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

bool ShownWindowHas(xcb_window_t id) {
    const auto windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [id](const QWindow* window) {
        // The handle is tested first because winId() would create a native window for one that has
        // none.
        return window->handle() != nullptr && window->winId() == id && window->isVisible();
    });
}

} // namespace

void GiveDesktopFocusTo(const QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    // Should the window stop being viewable, the focus reverts to its parent.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
    // xcb buffers requests; unflushed, the focus change could wait behind later keys.
    xcb_flush(connection);
}

bool RedirectKeyOfHiddenWindow(const QByteArray& eventType, void* event, const QWidget& window) {
    if (eventType != "xcb_generic_event_t" || window.windowHandle() == nullptr) {
        return false;
    }
    auto* generic = static_cast<xcb_generic_event_t*>(event);
    // The top bit marks events sent by another client: 0x82 becomes 2, a key press.
    const auto type = static_cast<std::uint8_t>(generic->response_type & ~0x80U);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release share one layout.
    auto* key = static_cast<xcb_key_press_event_t*>(event);
    const auto target = static_cast<xcb_window_t>(window.winId());
    if (key->event == target || ShownWindowHas(key->event)) {
        return false;
    }
    key->event = target;
    // The old child belonged under the previous window.
    key->child = XCB_NONE;
    return true;
}
