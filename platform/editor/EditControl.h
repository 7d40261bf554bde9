#pragma once

#include "platform/Types.h"
#include "platform/windows/core/state/Messages.h"

// The single-line edit control: class name "EDIT". Its text is the window text. It works with
// the desktop's clipboard, takes only the first line of what is pasted, beeps at what does not fit
// its limit, and tells its parent when it gains the focus.

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// Sent to the edit control: cut or copy its selection, or paste at its cursor.
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;

// Sent to the edit control: the most characters typing or pasting may leave in it (0: the
// default); longer text set as the window's text is cut to it as well.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;

// Notifications in HIWORD(wParam) of WM_COMMAND to the parent.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
