#pragma once

#include "platform/Types.h"

// Scroll request codes as the scroll bars send them in the low word of wParam.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;

inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;

// Which scroll bar of a window (WS_HSCROLL, WS_VSCROLL) an operation works on.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;

inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// A range of 0 to 0 hides the bar; any other range shows it. The bar sends WM_HSCROLL or
// WM_VSCROLL to its window with the request in LOWORD(wParam) and, for SB_THUMBTRACK and
// SB_THUMBPOSITION, the thumb's position in HIWORD(wParam).
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
// Returns the previous position; the position is kept inside the range.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
// Moves the window's children by (dx, dy) and repaints it; the rectangles are not used.
int ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
