#pragma once

#include "platform/windows/core/loop/MessageLoop.h"

class AppFrame;

// The keys that players know from the desktop's own games, in the game's frame whatever
// control has the keyboard focus:
//
//   Ctrl+N      Start, when no game runs
//   P, Pause    Pause, or Continue while paused
//   Ctrl+Q      closes the frame, as its close button does
//   Tab         the next of the well and the column's shown buttons and check boxes, Shift+Tab
//               the one before, as in a dialog (Space then presses the button or switches the box)
//
// The first three act as clicks on the control column's buttons, so the game follows exactly
// what the mouse would do. Held keys do not repeat them. The About box, a modal dialog, keeps
// its own keys: filters do not run while it is open.
class DesktopKeys : public MessageFilter {
public:
    explicit DesktopKeys(AppFrame& frame) : frame(frame) {}

    bool PreTranslateMessage(MSG& message) override;

private:
    AppFrame& frame;
};
