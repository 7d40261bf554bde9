#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <memory>

enum class TouchPhase : std::uint8_t { Down, Move, Up, Cancel };

class TouchListener {
public:
    virtual ~TouchListener() = default;
    // The course of the first finger on the window, in its client coordinates. Cancel: the
    // desktop took the touch away (a gesture of its own, the window hidden).
    virtual void OnTouch(TouchPhase phase, POINT point) = 0;
};

class TouchFilter;

// Touch on one window, for as long as this object lives: the window takes the touch screen's
// events itself, so the desktop makes no mouse clicks of them there (it still does on every
// other window, so buttons and boxes work by touch as by the mouse). Fingers after the first
// are ignored until all are lifted.
class TouchInput {
public:
    TouchInput(HWND window, TouchListener& listener);
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

private:
    std::unique_ptr<TouchFilter> filter;
};
