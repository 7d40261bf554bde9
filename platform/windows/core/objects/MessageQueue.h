#pragma once

#include "platform/Types.h"
#include "platform/windows/core/state/Messages.h"

// Messages sent and posted to windows, and their timers. Each accepts a handle of a destroyed
// window (or null) and then does nothing and returns 0 / FALSE.

// Queued: handled after the current handler returns, in posting order.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Handled before the call returns.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
// WM_TIMER with wParam = id every period; setting an id again replaces its period; periods
// below 10 ms run at 10 ms. Only window timers without a procedure are supported (else 0).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
