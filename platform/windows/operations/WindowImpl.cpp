/*
 * Ties a program object to one window at a time: creation passes the object down so that window
 * and object point at each other, and destruction unties them.
 */
#include "platform/windows/operations/WindowImpl.h"

#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/operations/WindowCreation.h"
#include "platform/windows/operations/WindowOperations.h"

WindowImpl::~WindowImpl() {
    if (WindowObject* window = LiveWindow(hwnd)) {
        // Unlinked first, because the derived class is already destroyed and WM_DESTROY must not
        // reach its ProcessMessage.
        window->impl = nullptr;
        DestroyWindow(window->handle);
    }
    hwnd = nullptr;
}

HWND WindowImpl::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                          int width, int height, HWND parent, UINT id, void* createParam) {
    if (className == nullptr || LiveWindow(hwnd) != nullptr) {
        return nullptr;
    }
    HWND created = CreateWindowForImpl(exStyle, className, text, style, x, y, width, height, parent,
                                       id, createParam, this);
    // hwnd was possibly set before creation failed, so no stale handle may remain.
    if (created == nullptr) {
        hwnd = nullptr;
    }
    return created;
}

HWND WindowImpl::Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR text, DWORD style,
                        DWORD exStyle, UINT id, void* createParam) {
    return CreateEx(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, id, createParam);
}
