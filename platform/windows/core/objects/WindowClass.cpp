#include "platform/windows/core/objects/WindowClass.h"

#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/core/state/WindowSystem.h"

struct CursorObject {};

namespace {

constexpr CursorObject ArrowCursor{};

} // namespace

HCURSOR LoadCursorW(HINSTANCE, int) {
    return &ArrowCursor;
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == 0) {
        return 0;
    }
    auto& classes = WindowSystem::Instance().classes;
    const std::u16string key = WindowSystem::ClassKey(windowClass->lpszClassName);
    if (classes.count(key) != 0) {
        return 0;
    }
    auto info = std::make_shared<WindowClassInfo>();
    info->name = windowClass->lpszClassName;
    info->style = windowClass->style;
    info->procedure = windowClass->lpfnWndProc;
    info->background = windowClass->hbrBackground;
    info->icon = windowClass->hIcon;
    info->smallIcon = windowClass->hIconSm;
    info->cursor = windowClass->hCursor;
    classes.emplace(key, std::move(info));
    return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* windowClass) {
    if (className == nullptr) {
        return FALSE;
    }
    const auto& classes = WindowSystem::Instance().classes;
    const auto found = classes.find(WindowSystem::ClassKey(className));
    if (found == classes.end()) {
        return FALSE;
    }
    if (windowClass != nullptr) {
        const WindowClassInfo& info = *found->second;
        windowClass->style = info.style;
        windowClass->lpfnWndProc = info.procedure;
        windowClass->hIcon = info.icon;
        windowClass->hIconSm = info.smallIcon;
        windowClass->hCursor = info.cursor;
        windowClass->hbrBackground = info.background;
        windowClass->lpszClassName = info.name.c_str();
    }
    return TRUE;
}

std::uintptr_t SetClassLongW(HWND hwnd, int index, LONG value) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr || !window->windowClass || index != GCL_HBRBACKGROUND) {
        return 0;
    }
    const HBRUSH previous = window->windowClass->background;
    window->windowClass->background = static_cast<HBRUSH>(value);
    return previous;
}
