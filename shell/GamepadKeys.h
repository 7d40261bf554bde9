#pragma once

#include "platform/input/Gamepads.h"
#include "platform/windows/core/loop/MessageLoop.h"

#include <string>

class AppFrame;

// Plays the game from a game controller: each button becomes what the game already answers,
// while the game's frame (or its About box) is the active window.
//
//   D-pad Left / Right, left stick  Left / Right arrow, repeating while held like a key
//   D-pad Down                      Down arrow
//   D-pad Up, X, Y                  Up arrow
//   A                               Space
//   Start                           a click on Start, else on Pause or Continue
//   B in the About box              Esc
//
// Keys go as WM_KEYDOWN to the window that has the keyboard focus in the frame; Start clicks
// the control column's button as the mouse does.
class GamepadKeys : private GamepadListener, private IdleHandler {
public:
    // The frame's window must exist.
    explicit GamepadKeys(AppFrame& frame, const std::string& deviceFolder = Gamepads::DeviceFolder);
    ~GamepadKeys() override;
    GamepadKeys(const GamepadKeys&) = delete;
    GamepadKeys& operator=(const GamepadKeys&) = delete;

    const Gamepads& Pads() const { return pads; }

private:
    void OnGamepadPress(GamepadButton button, bool repeat) override;
    // Asks for quick response only while a game is in play.
    bool OnIdle() override;
    void PressStart();

    AppFrame& frame;
    Gamepads pads;
    MessageLoop* idleLoop = nullptr;
};
