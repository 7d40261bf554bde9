#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowOperations.h"

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    window->Invalidate(erase != FALSE);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (window->invalid && window->widget != nullptr && window->widget->isVisible() &&
        !window->inPaint) {
        window->widget->repaint();
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || paint == nullptr) {
        return nullptr;
    }
    const bool erase = window->eraseRequested;
    window->invalid = false;
    window->eraseRequested = false;
    HDC context = window->NewContext();
    paint->hdc = context;
    paint->fErase = FALSE;
    if (erase) {
        // fErase tells the painter that the background is still to be erased.
        paint->fErase =
            window->Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0 ? TRUE : FALSE;
    }
    const QSize size = window->ClientSize();
    paint->rcPaint = RECT{0, 0, size.width(), size.height()};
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
