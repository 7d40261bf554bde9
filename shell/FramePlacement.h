#pragma once

#include "platform/Types.h"

// Where the game's frame of the given outer size goes on the work area: centred on it and kept
// inside it; a frame wider or taller than the area shrinks to the area's width or height.
RECT PlaceOnWorkArea(int width, int height, const RECT& area);

// Whether the outer rectangle lies wholly inside the area.
bool InsideArea(const RECT& frame, const RECT& area);
