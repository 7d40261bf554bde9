#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>

// The buttons of a game controller, by the place they have on the standard layout (A at the
// bottom of the four face buttons). The left stick pushed past its dead zone counts as Left or
// Right.
enum class GamepadButton : std::uint8_t { A, B, X, Y, Start, Up, Down, Left, Right, Count };

class GamepadListener {
public:
    virtual ~GamepadListener() = default;
    // A button went down on one of the controllers; repeat is set on the presses a held
    // repeating button sends after the desktop's key-repeat delay, at its rate.
    virtual void OnGamepadPress(GamepadButton button, bool repeat) = 0;
};

class GamepadHub;

// The game controllers plugged into the machine, through SDL's game controller subsystem,
// loaded at run time. Each controller acts; controllers may come and go at any time.
//
// Costs nothing while none is plugged in: the device folder is watched by the kernel's
// notifications, and SDL is loaded and started only once a controller may be there (and shut
// down again when the last one is gone). With a controller open, it is read only while
// `window` (a top-level window) or a window it owns is the active window, and presses are
// delivered only then: a controller on an event device is read when the kernel has input from
// it, others on a timer, a few times a second or every 5 ms while quick response is asked for.
// A held repeating button is read every 5 ms for its repeats.
// Without SDL, or when its controller subsystem does not start, there are simply no presses.
class Gamepads {
public:
    static constexpr const char* DeviceFolder = "/dev/input";

    Gamepads(HWND window, GamepadListener& listener,
             const std::string& deviceFolder = DeviceFolder);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Held, the button sends repeated presses like a held key. None repeats at first.
    void SetRepeating(GamepadButton button, bool repeating);
    // While set (a game in play), a press reaches the listener within 5 ms.
    void SetQuickResponse(bool quick);

    // The controllers open now.
    int Count() const;
    // Whether SDL's controller subsystem runs now.
    bool Started() const;

private:
    std::unique_ptr<GamepadHub> hub;
};
