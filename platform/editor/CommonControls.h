#pragma once

#include "platform/Types.h"

inline constexpr DWORD ICC_BAR_CLASSES = 0x0004;
inline constexpr DWORD ICC_COOL_CLASSES = 0x0400;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    DWORD dwICC = 0;
};

// Registers the control classes that windows may then be created of: the edit field always,
// the toolbar, the menu bar and the rebar with ICC_BAR_CLASSES or ICC_COOL_CLASSES.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
