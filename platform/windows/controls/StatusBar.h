#pragma once

#include "platform/Types.h"
#include "platform/windows/core/state/Messages.h"

// The status bar: a child that lays itself along the bottom of its parent whenever it receives
// WM_SIZE (its parent passes its own WM_SIZE on), with a size grip when SBARS_SIZEGRIP is set.

inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_SETTEXTW = WM_USER + 11;
inline constexpr UINT SB_GETTEXTW = WM_USER + 13;
// The part number of the text shown in simple mode.
inline constexpr WPARAM SB_SIMPLEID = 0xFF;

// SetWindowTextW sets the text of part 0. SB_SETTEXTW: wParam part (0 or SB_SIMPLEID), lParam
// the text. SB_SIMPLE: wParam TRUE shows the simple text alone, FALSE the parts again.
HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id);
