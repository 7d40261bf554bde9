#pragma once

#include "platform/Types.h"
#include "platform/resources/ResourceTable.h"
#include "platform/windows/core/state/Messages.h"

// Window classes: a name with class styles, a background and icons, shared by every window
// created under that name.

// A background brush is a system colour index plus 1 (COLOR_WINDOW + 1); 0 paints nothing.
using HBRUSH = std::uintptr_t;

struct CursorObject;
using HCURSOR = const CursorObject*;
inline constexpr int IDC_ARROW = 32512;

struct WNDCLASSEXW {
    UINT cbSize = sizeof(WNDCLASSEXW);
    UINT style = 0;
    // Null: windows of the class go to DefWindowProcW (a WindowImpl sees messages first).
    WNDPROC lpfnWndProc = nullptr;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = 0;
    LPCWSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

// What a window receives in lParam of WM_CREATE.
struct CREATESTRUCTW {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    UINT id = 0;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    LPCWSTR lpszName = nullptr;
    LPCWSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Returns 0 when the name is taken (class names ignore ASCII case) or missing.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// FALSE when no class of that name is registered.
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);
// GCL_HBRBACKGROUND only; returns the previous value. Changes the class of every window of it.
std::uintptr_t SetClassLongW(HWND hwnd, int index, LONG value);
// The standard arrow is the only cursor; any id gives it.
HCURSOR LoadCursorW(HINSTANCE instance, int id);
