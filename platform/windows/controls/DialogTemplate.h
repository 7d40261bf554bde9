#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// A dialog described as data. Positions and sizes are in dialog units: a horizontal unit is a
// quarter of the average character width of the desktop's default font, a vertical unit an
// eighth of its height.

struct DialogItemTemplate {
    std::u16string className; // "BUTTON", "STATIC", or any registered class
    int id = -1;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    // The icon (SS_ICON) or bitmap (SS_BITMAP) resource that a static item shows.
    int imageId = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    // Relative to the owner's client area (to the parent's for a child dialog).
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::u16string caption;
    // The named font is only recorded: the desktop's default font stands in for it.
    std::u16string fontName;
    WORD pointSize = 0;
    std::vector<DialogItemTemplate> items; // in creation and tab order
};
