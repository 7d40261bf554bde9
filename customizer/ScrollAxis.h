#pragma once

#include "platform/editor/ScrollBar.h"

#include <optional>

// One direction of the form's scrolling: the content has a fixed extent, the window shows a
// part of it. A line is one pixel and a page a fifth of the range, whatever the window's size.
class ScrollAxis {
public:
    explicit ScrollAxis(int extent) : extent(extent) {}

    int Position() const { return position; }
    int Range() const { return range; }

    // Back to the top for a window of the given size.
    void Reset(int clientSize);

    // Applies a request; returns how far the content moves (old minus new position), or
    // nothing when the axis has no range and the request is ignored. thumb is the tracked
    // thumb position for SB_THUMBTRACK.
    std::optional<int> Request(int code, int thumb);

    // Follows a new window size; returns how far the content moves so that the position stays
    // inside the new range.
    int Resize(int clientSize);

private:
    int RangeFor(int clientSize) const { return clientSize < extent ? extent - clientSize : 0; }

    int extent;
    int position = 0;
    int range = 0;
};
