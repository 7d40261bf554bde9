#pragma once

#include "platform/input/TouchInput.h"

// Plays the game by touch on the well, with the keys the well already answers:
//
//   a tap                      Up: the brick's colours cycle
//   a swipe to the left/right  Left/Right, once for every cell width the finger travels
//   a swipe down               Space: the brick drops
//
// A touch that travels less than half a cell is a tap; one that has moved the brick sideways
// drops nothing.
class TouchPlay : private TouchListener {
public:
    // The well's window must exist.
    explicit TouchPlay(HWND well);

private:
    void OnTouch(TouchPhase phase, POINT point) override;
    void Press(WPARAM key) const;

    HWND well;
    TouchInput touch;
    POINT start{};
    // Where the next step sideways is counted from.
    LONG stepFrom = 0;
    bool steppedSideways = false;
    bool dropped = false;
    bool travelled = false;
};
