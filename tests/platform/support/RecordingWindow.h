#pragma once

#include "platform/windows/operations/WindowImpl.h"
#include "platform/windows/operations/WindowOperations.h"

#include <functional>
#include <map>
#include <vector>

// A window that records every message it receives and lets a test answer chosen ones.
class RecordingWindow : public WindowImpl {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    using Answer = std::function<LRESULT(WPARAM, LPARAM, bool& handled)>;

    ~RecordingWindow() override;

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The messages of one number, in arrival order.
    std::vector<Received> Of(UINT message) const;
    // The numbers of the messages that are in the set, in arrival order.
    std::vector<UINT> Sequence(std::initializer_list<UINT> wanted) const;
    void Clear() { received.clear(); }

    std::vector<Received> received;
    std::map<UINT, Answer> answers;
};

// Registers the test window class once: CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW background.
LPCWSTR TestWindowClass();

// Lets queued events run for a while (posted messages, timers, paints).
void Pump(int milliseconds = 0);
// Shows a top-level window and waits until it has the keyboard.
bool ShowAndActivate(HWND window);
