/*
 * Computes where the frame goes on the work area, first limiting its size and then centring each
 * axis separately.
 */
#include "shell/FramePlacement.h"

#include <algorithm>

namespace {

// One axis: the start of a length centred on [low, high) and kept inside it.
int CentredStart(int low, int high, int length) {
    const int start = (low + high) / 2 - length / 2;
    if (start < low) {
        return low;
    }
    // Division rounds towards zero, so negative coordinates can overshoot: low -5, high 0, length
    // 5 gives -4, ending at 1, and the start becomes -5.
    if (start + length > high) {
        return high - length;
    }
    return start;
}

} // namespace

RECT PlaceOnWorkArea(int width, int height, const RECT& area) {
    width = std::min(width, area.right - area.left);
    height = std::min(height, area.bottom - area.top);
    const int x = CentredStart(area.left, area.right, width);
    const int y = CentredStart(area.top, area.bottom, height);
    return {x, y, x + width, y + height};
}

bool InsideArea(const RECT& frame, const RECT& area) {
    return frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
           frame.bottom <= area.bottom;
}
