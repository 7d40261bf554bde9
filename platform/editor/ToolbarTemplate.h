#pragma once

#include "platform/Types.h"

#include <span>

// A toolbar resource: its buttons in order, each taking the next image of the toolbar's bitmap
// strip (the bitmap with the toolbar's id); a command of 0 is a separator and takes no image.
struct ToolbarTemplate {
    int buttonWidth;
    int buttonHeight;
    std::span<const WORD> commands;
};
