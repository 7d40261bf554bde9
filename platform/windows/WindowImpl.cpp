/*
 * Ties a C++ object to one window: CreateEx packs its arguments and the object itself into a
 * request, and the destructor destroys a window that is still live.
 */
#include "platform/windows/WindowImpl.h"

#include "platform/windows/WindowObject.h"
#include "platform/windows/WindowOperations.h"

WindowImpl::~WindowImpl() {
    if (WindowObject* window = LiveWindow(m_hWnd)) {
        // Cut the link first: the derived parts of this object are already gone, so the window
        // must not refer to it while it is being destroyed.
        window->impl = nullptr;
        DestroyWindow(window);
    }
    m_hWnd = nullptr;
}

HWND WindowImpl::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                          int width, int height, HWND parent, UINT id, void* createParam) {
    // An object whose window is still live is refused, so it never stands for two at once.
    if (className == nullptr || LiveWindow(m_hWnd) != nullptr) {
        return nullptr;
    }
    CreateRequest request;
    request.exStyle = exStyle;
    request.className = className;
    request.text = text != nullptr ? text : u"";
    request.style = style;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.parent = parent;
    request.id = id;
    request.createParam = createParam;
    request.impl = this;
    HWND created = CreateWindowFromRequest(std::move(request));
    if (created == nullptr) {
        m_hWnd = nullptr;
    }
    return created;
}

HWND WindowImpl::Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR text, DWORD style,
                        DWORD exStyle, UINT id, void* createParam) {
    // The rectangle holds edges, CreateEx wants a size: left 10 and right 110 give a width of 100.
    return CreateEx(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, id, createParam);
}
