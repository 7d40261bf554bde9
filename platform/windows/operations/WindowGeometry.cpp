/*
 * Translates between Windows outer rectangles and the client geometry Qt widgets use, and carries
 * out moving, showing and enabling on top of that. For a top-level window the difference is the
 * desktop's frame, for a child it is the parent's border. The frame's size is only known once the
 * desktop has framed a window: ShowWindow sets a FrameWatch, which stores the margins in
 * WindowSystem. Windows not yet visible and AdjustWindowRectEx then count with that shared value.
 */
#include "platform/windows/operations/WindowGeometry.h"

#include "platform/windows/core/objects/MessageQueue.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// Any one of these bits is enough, unlike the title bar test in TopLevelFlags, which wants all of
// WS_CAPTION.
bool HasFrame(DWORD style) {
    return (style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME)) != 0;
}

// The desktop frames a new top-level window a moment after it is shown. Until then its frame
// counts as none; once it is known, it counts for every window, and the window hears of it.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& widget, HWND window) : QObject(&widget), window(window) {
        widget.installEventFilter(this);
    }

    // Works once: the first event that finds a frame stores its margins, tells the window and
    // retires the watch. It returns false throughout, so the widget still gets its events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint: {
            const QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
            const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
            if (!margins.isNull()) {
                WindowSystem::Instance().frameMargins = margins;
                watched->removeEventFilter(this);
                // Posted rather than sent, so the window's handler runs after the current Qt event
                // and not inside it.
                PostMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
                // The watch is still executing its own method, so it cannot be deleted on the
                // spot.
                deleteLater();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    HWND window;
};

// The property outlives the watch, so a widget is watched at most once.
constexpr const char* FrameWatched = "zobrelFrameWatched";

void WatchForFrame(WindowObject& window) {
    QWidget& widget = *window.widget;
    // Without a native window there is nothing to measure, and with margins already known there is
    // nothing to wait for.
    if (!HasFrame(window.style) || widget.property(FrameWatched).toBool() ||
        widget.windowHandle() == nullptr || !widget.windowHandle()->frameMargins().isNull()) {
        return;
    }
    widget.setProperty(FrameWatched, true);
    // The widget owns the watch.
    new FrameWatch(widget, window.handle);
}

} // namespace

int ParentBorderWidth(const WindowObject& child) {
    const WindowObject* parent = child.Parent();
    return parent != nullptr ? parent->BorderWidth() : 0;
}

// A visible window answers with its real margins, which are zero until the desktop has framed it.
// A hidden one answers with the last frame learnt, provided its style calls for a frame.
QMargins FrameMargins(const WindowObject& window) {
    if (window.IsChild() || window.widget == nullptr) {
        return {};
    }
    if (window.widget->isVisible() && window.widget->windowHandle() != nullptr) {
        return window.widget->windowHandle()->frameMargins();
    }
    return HasFrame(window.style) ? WindowSystem::Instance().frameMargins : QMargins();
}

// The reverse of OuterGeometry. With a parent border of 2, a child asked to be at 10, 20 has its
// widget at 12, 22, size unchanged. With margins of 4 left, right and bottom and 30 on top, a
// top-level 640 by 480 at 100, 100 gets a client area of 632 by 446 at 104, 130.
void SetOuterGeometry(WindowObject& window, const QRect& outer) {
    if (window.widget == nullptr) {
        return;
    }
    if (window.IsChild()) {
        const int border = ParentBorderWidth(window);
        window.widget->setGeometry(outer.x() + border, outer.y() + border,
                                   std::max(0, outer.width()), std::max(0, outer.height()));
        return;
    }
    const QMargins margins = FrameMargins(window);
    const QSize client(std::max(0, outer.width() - margins.left() - margins.right()),
                       std::max(0, outer.height() - margins.top() - margins.bottom()));
    // Must come before setGeometry, as a fixed size from an earlier call would otherwise hold the
    // widget to its old size.
    if ((window.style & WS_THICKFRAME) == 0) {
        // Without a sizing border only the program sizes the window, never the desktop.
        window.widget->setFixedSize(client);
    }
    window.widget->setGeometry(outer.x() + margins.left(), outer.y() + margins.top(),
                               client.width(), client.height());
}

QRect OuterGeometry(const WindowObject& window) {
    if (window.widget == nullptr) {
        return {};
    }
    if (window.IsChild()) {
        const QRect geometry = window.widget->geometry();
        const int border = ParentBorderWidth(window);
        return geometry.translated(-border, -border);
    }
    return window.widget->geometry().marginsAdded(FrameMargins(window));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    SetOuterGeometry(*window, QRect(x, y, width, height));
    window->ReportSize();
    if (repaint != FALSE && window->widget != nullptr) {
        window->widget->update();
    }
    return TRUE;
}

// The window to insert after is ignored, so stacking order does not change.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Starts from the current rectangle, so whatever the flags exclude is written back unchanged.
    QRect outer = OuterGeometry(*window);
    if ((flags & SWP_NOMOVE) == 0) {
        outer.moveTo(x, y);
    }
    if ((flags & SWP_NOSIZE) == 0) {
        outer.setSize(QSize(width, height));
    }
    SetOuterGeometry(*window, outer);
    window->ReportSize();
    // Showing wins if both flags are given. SWP_NOACTIVATE matters only here, since moving and
    // sizing do not activate.
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    const QSize size = window->ClientSize();
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

// Right and bottom lie just past the last pixel, so they are computed from the width and height:
// left 100 and width 640 give 740, where QRect::right() would give 739.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || rect == nullptr || window->widget == nullptr) {
        return FALSE;
    }
    QRect outer = OuterGeometry(*window);
    // OuterGeometry puts a child in its parent's coordinates, while the caller expects screen
    // coordinates.
    if (window->IsChild()) {
        const QPoint origin = window->widget->mapToGlobal(QPoint(0, 0));
        outer.moveTo(origin);
    }
    *rect =
        RECT{outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
    return TRUE;
}

// Grows a client rectangle to the outer one. A child with WS_BORDER and WS_EX_CLIENTEDGE has a
// border of 1 + 2 = 3, so 0, 0, 100, 50 becomes -3, -3, 103, 53. The menu argument is ignored.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (rect == nullptr) {
        return FALSE;
    }
    QMargins margins;
    if ((style & WS_CHILD) != 0) {
        const int border =
            ((style & WS_BORDER) != 0 ? 1 : 0) + ((exStyle & WS_EX_CLIENTEDGE) != 0 ? 2 : 0);
        margins = QMargins(border, border, border, border);
    } else if (HasFrame(style)) {
        margins = WindowSystem::Instance().frameMargins;
    }
    rect->left -= margins.left();
    rect->top -= margins.top();
    rect->right += margins.right();
    rect->bottom += margins.bottom();
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || window->widget == nullptr) {
        return FALSE;
    }
    QWidget& widget = *window->widget;
    // The result is the previous state by the style bit, not by what is on screen.
    const BOOL wasVisible = (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    if (command == SW_HIDE) {
        window->style &= ~WS_VISIBLE;
        widget.hide();
        return wasVisible;
    }
    window->style |= WS_VISIBLE;
    // For a child, every command other than SW_HIDE simply shows it.
    if (window->IsChild()) {
        widget.show();
        return wasVisible;
    }
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget.showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget.showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        widget.showNormal();
        break;
    default:
        widget.show();
        break;
    }
    // Has to follow the show call, because the watch needs the native window that showing creates.
    WatchForFrame(*window);
    // SW_MINIMIZE leaves activation alone, while SW_SHOWMINIMIZED asks for it.
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (activate) {
        widget.activateWindow();
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    // Asks the widget, so a window whose parent is hidden counts as not visible even with
    // WS_VISIBLE set.
    return window != nullptr && window->widget != nullptr && window->widget->isVisible() ? TRUE
                                                                                         : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || window->widget == nullptr) {
        return FALSE;
    }
    // Callers get the state before the call, TRUE meaning it was disabled, so they can restore it
    // later.
    const BOOL wasDisabled = (window->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    if (enable != FALSE) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
    }
    window->widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    // Looks at the window's own bit only; a disabled parent does not count.
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT) {
    // The work area is the one action answered; for others data is left untouched.
    if (action != SPI_GETWORKAREA || data == nullptr) {
        return FALSE;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return FALSE;
    }
    const QRect area = screen->availableGeometry();
    *static_cast<RECT*>(data) =
        RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}
