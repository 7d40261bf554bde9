#pragma once

#include "platform/Types.h"

inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONWARNING = 0x00000030;

// A modal message with an OK button, owned by the window (the active window when null).
// Returns IDOK once the user has closed it.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
