#pragma once

// Private to platform/: how the layer's builders (dialogs, the class behind program windows)
// create windows with more than CreateWindowExW takes.

#include "platform/windows/core/objects/WindowObject.h"

#include <functional>
#include <string>

class WindowImpl;

struct CreateRequest {
    DWORD exStyle = 0;
    std::u16string className;
    std::u16string text;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;
    UINT id = 0;
    void* createParam = nullptr;
    WindowImpl* impl = nullptr;
    // Replaces the class procedure (dialogs use their default dialog procedure).
    WindowProcedure procedure;
    // Sent between WM_CREATE and showing; used for WM_INITDIALOG-like set-up by builders.
    std::function<void(HWND)> afterCreate;
};
HWND CreateWindowFromRequest(CreateRequest request);
// CreateWindowExW, bound to impl's message map when impl is given.
HWND CreateWindowForImpl(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                         int width, int height, HWND parent, UINT id, void* createParam,
                         WindowImpl* impl);
