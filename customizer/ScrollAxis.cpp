/*
 * Keeps a scroll position between 0 and the range, and reports each change as the distance by
 * which the content has to move.
 */
#include "customizer/ScrollAxis.h"

#include <algorithm>

void ScrollAxis::Reset(int clientSize) {
    position = 0;
    range = RangeFor(clientSize);
}

std::optional<int> ScrollAxis::Request(int code, int thumb) {
    if (range == 0) {
        return std::nullopt;
    }
    // A range of 100 gives pages of 20. Below 5 the division gives 0, so a page request then goes
    // straight to the end.
    const int page = range / 5;
    int next = position;
    switch (code) {
    case SB_LINEUP:
        next = std::max(0, position - 1);
        break;
    case SB_LINEDOWN:
        next = std::min(range, position + 1);
        break;
    case SB_PAGEUP:
        next = page == 0 ? 0 : std::max(0, position - page);
        break;
    case SB_PAGEDOWN:
        next = page == 0 ? range : std::min(range, position + page);
        break;
    case SB_THUMBTRACK:
        next = std::clamp(thumb, 0, range);
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = range;
        break;
    default:
        break;
    }
    const int moved = position - next;
    position = next;
    return moved;
}

int ScrollAxis::Resize(int clientSize) {
    const int newRange = RangeFor(clientSize);
    int moved = 0;
    // When a growing window cuts the range from 100 to 50, position 80 becomes 50 and the content
    // moves by 30.
    if (position > newRange) {
        moved = position - newRange;
        position = newRange;
    }
    range = newRange;
    return moved;
}
