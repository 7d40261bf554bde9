#pragma once

#include <string>

// A game controller the test holds in its hands: an SDL virtual joystick with the standard
// controller layout, in the same SDL that the platform loads. Plugged in when built.
class VirtualController {
public:
    enum Button {
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        Start = 6,
        Up = 11,
        Down = 12,
        Left = 13,
        Right = 14
    };

    VirtualController();
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    // False when SDL could not be loaded or refused the virtual device.
    bool Plugged() const { return joystick != nullptr; }
    void Plug();
    void Unplug();
    void Hold(Button button);
    void Release(Button button);
    // The left stick's horizontal axis, -32768 to 32767.
    void StickX(int value);

    // SDL takes in the controllers' state now, between two reads of the platform: as a device
    // whose reports SDL reads in a batch, where a press and its release come in one read.
    static void SdlUpdate();

    // Makes the kernel report a change in a device folder, as plugging a device in does.
    static void TouchDeviceFolder(const std::string& folder);

private:
    void* joystick = nullptr;
    bool subsystem = false;
};
