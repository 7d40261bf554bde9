/*
 * Plugs a virtual joystick into SDL and feeds it button and axis values. The SDL functions are
 * resolved once into a shared table; if one is missing, or the joystick subsystem does not start,
 * no device is attached and the input methods do nothing. Otherwise a non-null joystick handle
 * marks the device as plugged in, and it can be unplugged and plugged in again during the object's
 * life.
 */
#include "tests/platform/support/VirtualController.h"

#include "platform/SdlLibrary.h"

#include <SDL.h>
#include <fstream>

namespace {

// The functions are looked up at run time, as the platform does, so that a test binary runs
// where SDL is missing too.
struct Sdl {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_JoystickAttachVirtual) AttachVirtual = nullptr;
    decltype(&SDL_JoystickDetachVirtual) DetachVirtual = nullptr;
    decltype(&SDL_NumJoysticks) NumJoysticks = nullptr;
    decltype(&SDL_JoystickGetDeviceInstanceID) DeviceInstanceID = nullptr;
    decltype(&SDL_JoystickInstanceID) InstanceID = nullptr;
    decltype(&SDL_JoystickOpen) Open = nullptr;
    decltype(&SDL_JoystickClose) Close = nullptr;
    decltype(&SDL_JoystickSetVirtualButton) SetButton = nullptr;
    decltype(&SDL_JoystickSetVirtualAxis) SetAxis = nullptr;
    decltype(&SDL_JoystickUpdate) Update = nullptr;
    // True only when all the functions above were found, so one check covers the whole table.
    bool loaded = false;
};

// The lookup runs on the first call and its outcome is kept, including a failure: a library that
// was not found is not looked for again.
const Sdl& Library() {
    static const Sdl sdl = [] {
        Sdl s;
        void* library = OpenSdlLibrary();
        if (library == nullptr) {
            return s;
        }
        ResolveSdl(library, "SDL_SetHint", s.SetHint);
        ResolveSdl(library, "SDL_InitSubSystem", s.InitSubSystem);
        ResolveSdl(library, "SDL_QuitSubSystem", s.QuitSubSystem);
        ResolveSdl(library, "SDL_JoystickAttachVirtual", s.AttachVirtual);
        ResolveSdl(library, "SDL_JoystickDetachVirtual", s.DetachVirtual);
        ResolveSdl(library, "SDL_NumJoysticks", s.NumJoysticks);
        ResolveSdl(library, "SDL_JoystickGetDeviceInstanceID", s.DeviceInstanceID);
        ResolveSdl(library, "SDL_JoystickInstanceID", s.InstanceID);
        ResolveSdl(library, "SDL_JoystickOpen", s.Open);
        ResolveSdl(library, "SDL_JoystickClose", s.Close);
        ResolveSdl(library, "SDL_JoystickSetVirtualButton", s.SetButton);
        ResolveSdl(library, "SDL_JoystickSetVirtualAxis", s.SetAxis);
        ResolveSdl(library, "SDL_JoystickUpdate", s.Update);
        s.loaded = s.SetHint && s.InitSubSystem && s.QuitSubSystem && s.AttachVirtual &&
                   s.DetachVirtual && s.NumJoysticks && s.DeviceInstanceID && s.InstanceID &&
                   s.Open && s.Close && s.SetButton && s.SetAxis && s.Update;
        return s;
    }();
    return sdl;
}

} // namespace

VirtualController::VirtualController() {
    const Sdl& sdl = Library();
    // The test's own reference keeps the virtual device alive while the platform starts and
    // stops the subsystem around it.
    subsystem = sdl.loaded && StartSdlSubsystem(sdl, SDL_INIT_JOYSTICK);
    Plug();
}

// The device goes first, as detaching and closing it need the subsystem still running. Only a
// reference that the constructor obtained is given back.
VirtualController::~VirtualController() {
    Unplug();
    if (subsystem) {
        StopSdlSubsystem(Library(), SDL_INIT_JOYSTICK);
    }
}

// Does nothing when already plugged in, so a second call cannot attach a second device and lose
// the first handle.
void VirtualController::Plug() {
    if (!subsystem || joystick != nullptr) {
        return;
    }
    const Sdl& sdl = Library();
    // The result is a device index, negative on failure. It is good for opening the device now,
    // but may change as other devices come and go, so it is not stored.
    const int index = sdl.AttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) {
        joystick = sdl.Open(index);
    }
}

void VirtualController::Unplug() {
    if (joystick == nullptr) {
        return;
    }
    const Sdl& sdl = Library();
    auto* handle = static_cast<SDL_Joystick*>(joystick);
    // The instance ID stays the same while the device is attached. It is read while the handle is
    // still open and then used to find the device's present index, which is what detaching takes.
    const SDL_JoystickID id = sdl.InstanceID(handle);
    for (int index = 0; index < sdl.NumJoysticks(); ++index) {
        if (sdl.DeviceInstanceID(index) == id) {
            sdl.DetachVirtual(index);
            break;
        }
    }
    sdl.Close(handle);
    joystick = nullptr;
}

// SDL applies a virtual button or axis value at its next joystick update, not at this call.
void VirtualController::Hold(Button button) {
    if (joystick != nullptr) {
        Library().SetButton(static_cast<SDL_Joystick*>(joystick), button, 1);
    }
}

void VirtualController::Release(Button button) {
    if (joystick != nullptr) {
        Library().SetButton(static_cast<SDL_Joystick*>(joystick), button, 0);
    }
}

void VirtualController::StickX(int value) {
    if (joystick != nullptr) {
        // A value outside the 16-bit range would wrap in the cast: 32768 becomes -32768.
        Library().SetAxis(static_cast<SDL_Joystick*>(joystick), SDL_CONTROLLER_AXIS_LEFTX,
                          static_cast<Sint16>(value));
    }
}

void VirtualController::SdlUpdate() {
    if (Library().loaded) {
        Library().Update();
    }
}

void VirtualController::TouchDeviceFolder(const std::string& folder) {
    static int touches = 0;
    // The counter gives each call in this process a new name, so a file is created every time
    // instead of an old one being rewritten. The temporary stream closes it at the end of the
    // statement.
    std::ofstream(folder + "/event-virtual-" + std::to_string(++touches)) << '\n';
}
