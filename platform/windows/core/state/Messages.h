#pragma once

#include "platform/Types.h"
#include "platform/VirtualKeys.h"

// What a window's messages go to.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Message numbers, notification codes and virtual-key codes of the window layer.

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// WM_SIZE: the kind of change in wParam, the new client size in lParam.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Buttons: notification in HIWORD(wParam) of WM_COMMAND, and the check-state messages.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
// A press and release of the left button at the button's centre, handled as the mouse's: the
// parent gets BN_CLICKED from the click itself. Unlike a click of the mouse, it leaves the
// keyboard focus where it is.
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// The dialog manager asks a control with WM_GETDLGCODE what it is; an edit answers
// DLGC_HASSETSEL, and the keyboard moving the focus into it selects its whole text with EM_SETSEL
// (start in wParam, end in lParam, -1 for the end of the text).
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT EM_SETSEL = 0x00B1;

// Dialog results and the standard command ids of dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// lParam of WM_KEYDOWN: bit 30 is set when the key was already down (an auto-repeated press).
inline constexpr LPARAM KEY_REPEAT_BIT = LPARAM{1} << 30;

// A message as the loop hands it to message filters.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{0, 0};
};
