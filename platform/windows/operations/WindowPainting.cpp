/*
 * Tracks which part of a window's client area needs drawing and lends out the contexts that draw
 * it. InvalidateRect marks an area on the WindowObject, UpdateWindow has it painted at once, and
 * BeginPaint takes the area over and clears the mark. A context from BeginPaint goes back through
 * EndPaint, one from GetDC through ReleaseDC.
 */
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (rect == nullptr) {
        window->Invalidate(erase != FALSE);
    } else if (rect->right > rect->left && rect->bottom > rect->top) {
        // This QRect constructor takes an inclusive bottom right corner, while RECT's right and
        // bottom are exclusive: left 0 and right 10 become 0 to 9. An empty rectangle marks
        // nothing, not even the erase.
        window->Invalidate(erase != FALSE, QRect(QPoint(rect->left, rect->top),
                                                 QPoint(rect->right - 1, rect->bottom - 1)));
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // repaint draws before it returns, so a call from within a paint would recurse.
    if (window->invalid && window->widget != nullptr && window->widget->isVisible() &&
        !window->inPaint) {
        const int border = window->BorderWidth();
        // The invalid area is in client coordinates, the widget's include the border: with a
        // border of 1, (0, 0) becomes (1, 1).
        window->widget->repaint(window->InvalidArea().translated(border, border));
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || paint == nullptr) {
        return nullptr;
    }
    // Read before the marks are cleared. They are cleared before WM_ERASEBKGND is sent, so an area
    // its handler invalidates stays marked for a later paint.
    const bool erase = window->eraseRequested;
    QRect area = window->inPaint ? window->paintArea : window->InvalidArea();
    if (area.isEmpty()) {
        area = window->ClientRect();
    }
    window->invalid = false;
    window->invalidWhole = false;
    window->invalidArea = QRect();
    window->eraseRequested = false;
    HDC context = window->NewContext();
    // Drawing through the context, the erase's included, changes only the area being painted.
    ClipToArea(*context, area);
    paint->hdc = context;
    paint->fErase = FALSE;
    if (erase) {
        // fErase tells the painter that the background is still to be erased.
        paint->fErase =
            window->Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0 ? TRUE : FALSE;
    }
    paint->rcPaint = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    return context;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || paint == nullptr) {
        return FALSE;
    }
    window->ReleaseContext(paint->hdc);
    if (!window->inPaint && window->widget != nullptr) {
        window->Present();
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr && window->painted ? window->NewContext() : nullptr;
}

int ReleaseDC(HWND hwnd, HDC context) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || !window->ReleaseContext(context)) {
        return 0;
    }
    window->Present();
    return 1;
}
