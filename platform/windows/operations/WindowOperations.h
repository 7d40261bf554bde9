#pragma once

#include "platform/Types.h"
#include "platform/windows/core/objects/MessageQueue.h"
#include "platform/windows/core/objects/WindowClass.h"
#include "platform/windows/core/state/Messages.h"
#include "platform/windows/core/state/Styles.h"

// Windows, their geometry, texts, painting, messages and timers. Every operation accepts a
// handle of a destroyed window (or null) and then does nothing and returns 0 / FALSE / null.

// Creates a window of a registered class or of a registered control class ("BUTTON", "STATIC",
// "msctls_statusbar32" once RegisterStandardControls has run ...). Sends WM_CREATE (CREATESTRUCTW
// in lParam; -1 refuses the creation) and then WM_SIZE with the client size. Positions of children
// are in the parent's client coordinates; CW_USEDEFAULT in x or width gives a default place or size
// (empty for children). For a window without WS_CHILD, parent is its owner. id is the control id of
// a child.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, UINT id, HINSTANCE instance,
                     void* createParam);
// Sends WM_DESTROY to the window, then destroys its children (and owned windows), each getting
// WM_DESTROY. Timers and drawing contexts of the windows end with them.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Handles WM_CLOSE (DestroyWindow), WM_ERASEBKGND (fills with the class brush, returns 1),
// WM_PAINT (validates), WM_HELP (passed to the parent, or to the owner of a top-level window
// unless that owner is disabled, as under a modal dialog),
// WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH; everything else returns 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// TRUE when the window and all its parents are shown.
BOOL IsWindowVisible(HWND hwnd);
// A disabled window and its children receive no input. Returns whether it was disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The rectangle is the outer one (the border included), in the parent's client coordinates, or
// for a top-level window in screen coordinates with its frame. A change of size sends WM_SIZE
// before the call returns; a move that keeps the size sends none.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// insertAfter is ignored: the z-order follows creation order.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// (0, 0) to the client size: inside WS_BORDER (1 pixel) and WS_EX_CLIENTEDGE (2 pixels).
BOOL GetClientRect(HWND hwnd, RECT* rect);
// The outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// Grows a client rectangle to the outer rectangle of a window of that style. For children that
// is the border and the client edge; for top-level windows the frame the desktop draws, as far
// as it is known (before any window is shown it may be empty).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// Copies at most maxCount - 1 characters and a terminating 0; returns the count copied.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);

// GWL_STYLE, GWL_EXSTYLE, GWL_ID and GWLP_USERDATA; Set returns the previous value.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);

// For a child its parent; for a top-level window its owner.
HWND GetParent(HWND hwnd);
// The first child of the window with that control id.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);

// Returns the window that had the focus. The focused window receives WM_SETFOCUS and the keys.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// The top-level window that has the keyboard, or null.
HWND GetActiveWindow();
// Bit 15 set while the key (VK_SHIFT, VK_CONTROL, VK_MENU) is held: as the key being handled
// was pressed, not as it is now.
short GetKeyState(int virtualKey);

// Adds rect (the whole client area when null) to what the next WM_PAINT draws; erase asks for a
// WM_ERASEBKGND before it. The paint arrives once the queue has run empty.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Paints the invalidated area at once, if there is one.
BOOL UpdateWindow(HWND hwnd);

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{0, 0, 0, 0};
};
// The context draws into the window's backing image, in device pixels (scale = the device
// pixel ratio), and changes only the pixels under rcPaint: the invalidated area, with whatever
// the desktop asked to be drawn again. BeginPaint validates the window and sends WM_ERASEBKGND
// if erasing was asked.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
// What was drawn is on the screen when this returns.
int ReleaseDC(HWND hwnd, HDC context);

// Blocks the thread: no message is handled meanwhile, input that arrives waits.
void Sleep(DWORD milliseconds);
// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
BOOL MessageBeep(UINT type);

inline constexpr UINT SPI_GETWORKAREA = 0x0030;
// SPI_GETWORKAREA: the primary screen's available area into the RECT at data.
BOOL SystemParametersInfoW(UINT action, UINT parameter, void* data, UINT winIni);
// Posted to a top-level window with SPI_SETNONCLIENTMETRICS in wParam once the desktop has
// framed it for the first time: the frame was not known to the sizes computed before
// (AdjustWindowRectEx, GetWindowRect), which include it from then on.
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT SPI_SETNONCLIENTMETRICS = 0x002A;
