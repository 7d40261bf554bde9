#pragma once

#include "platform/windows/core/objects/WindowClass.h"
#include "platform/windows/core/state/Styles.h"

#include <functional>

// The icons of a program's window class, loaded only when the class is registered.
struct ClassIcons {
    HICON large = nullptr;
    HICON small = nullptr;
};

// The class that a program's window is created with, registered by the first window of its name:
// the arrow cursor, the window colour for background, the class styles given and the icons that
// `icons` loads. True when the class is registered, by this call or before it.
inline bool EnsureWindowClass(LPCWSTR name, UINT style,
                              const std::function<ClassIcons()>& icons = {}) {
    WNDCLASSEXW known{};
    if (GetClassInfoExW(nullptr, name, &known)) {
        return true;
    }
    WNDCLASSEXW windowClass{};
    windowClass.style = style;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = COLOR_WINDOW + 1;
    windowClass.lpszClassName = name;
    if (icons) {
        const ClassIcons loaded = icons();
        windowClass.hIcon = loaded.large;
        windowClass.hIconSm = loaded.small;
    }
    return RegisterClassExW(&windowClass) != 0;
}
