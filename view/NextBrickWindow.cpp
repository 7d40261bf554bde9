/*
 * Shows a picture that belongs to another window. A notification brings a device context as its
 * value; the window keeps only the handle and repaints, and each WM_PAINT stretches from that
 * context again. Nothing is copied, so the context must outlive its use here.
 */
#include "view/NextBrickWindow.h"

#include "platform/drawing/Drawing.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "view/GameSurfaces.h"

NextBrickWindow::NextBrickWindow(UINT notifyMessage) : notifyMessage(notifyMessage) {}

HWND NextBrickWindow::CreatePreview(HWND parent, const RECT& rect, DWORD style, DWORD exStyle,
                                    UINT id) {
    WNDCLASSEXW known{};
    if (!GetClassInfoExW(nullptr, ClassName, &known)) {
        WNDCLASSEXW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Windows takes a system colour plus 1 as a brush, since index 0 would look like a null
        // handle.
        windowClass.hbrBackground = COLOR_WINDOW + 1;
        windowClass.lpszClassName = ClassName;
        RegisterClassExW(&windowClass);
    }
    return Create(ClassName, parent, rect, ClassName, style, exStyle, id);
}

LRESULT NextBrickWindow::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The number is known only at run time, so it is compared rather than used as a case label.
    if (message == notifyMessage) {
        return OnGameNotify(wParam, lParam);
    }
    if (message == WM_PAINT) {
        return OnPaint(handled);
    }
    handled = false;
    return 0;
}

LRESULT NextBrickWindow::OnGameNotify(WPARAM code, LPARAM value) {
    if (code == NOTIFY_NEXTBRICK) {
        // Repaints even for an unchanged handle, as the picture behind it may be new.
        previewSource = reinterpret_cast<HDC>(value);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if (code == NOTIFY_GAMEOVER) {
        previewSource = nullptr;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT NextBrickWindow::OnPaint(bool& handled) {
    if (previewSource == nullptr) {
        // Without a picture the window shows its class background only.
        handled = false;
        // BeginPaint has not been called, so default processing must validate the region, or
        // WM_PAINT would keep coming.
        return 0;
    }
    PAINTSTRUCT paint;
    HDC context = BeginPaint(hwnd, &paint);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    RECT client{};
    GetClientRect(hwnd, &client);
    // The context's default stretch mode keeps the discs' dark outlines while shrinking.
    StretchBlt(context, 0, 0, client.right, client.bottom, previewSource, 0, 0,
               GameSurfaces::PreviewSize, GameSurfaces::PreviewSize, SRCCOPY);
    EndPaint(hwnd, &paint);
    return 0;
}
