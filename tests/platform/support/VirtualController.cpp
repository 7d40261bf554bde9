/*
 * Feeds made-up controller input to SDL through a virtual joystick. The SDL functions are resolved
 * once into a shared table, and the controller holds its own reference to the joystick subsystem
 * from construction to destruction. Plugging and unplugging can be repeated in between; without
 * SDL or without a device the input methods do nothing.
 */
#include "tests/platform/support/VirtualController.h"

#include "platform/SdlLibrary.h"

#include <SDL.h>
#include <fstream>

namespace {

// The functions are looked up at run time, as the platform does, so that a test binary runs
// where SDL is missing too.
struct Sdl {
    // decltype takes only the type of each function, so the table creates no link-time reference
    // to SDL.
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_JoystickAttachVirtual) attachVirtual = nullptr;
    decltype(&SDL_JoystickDetachVirtual) detachVirtual = nullptr;
    decltype(&SDL_NumJoysticks) numJoysticks = nullptr;
    decltype(&SDL_JoystickGetDeviceInstanceID) deviceInstanceID = nullptr;
    decltype(&SDL_JoystickInstanceID) instanceID = nullptr;
    decltype(&SDL_JoystickOpen) open = nullptr;
    decltype(&SDL_JoystickClose) close = nullptr;
    decltype(&SDL_JoystickSetVirtualButton) setButton = nullptr;
    decltype(&SDL_JoystickSetVirtualAxis) setAxis = nullptr;
    decltype(&SDL_JoystickUpdate) update = nullptr;
};

// Null where SDL or one of these functions is missing.
const Sdl* Library() {
    // Tried once per process, and a failure is kept as well. The chain of && stops at the first
    // function that cannot be resolved.
    static const Sdl* const functions = LoadSdlFunctions<Sdl>([](void* library, Sdl& sdl) {
        return ResolveSdl(library, "SDL_SetHint", sdl.setHint) &&
               ResolveSdl(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
               ResolveSdl(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
               ResolveSdl(library, "SDL_JoystickAttachVirtual", sdl.attachVirtual) &&
               ResolveSdl(library, "SDL_JoystickDetachVirtual", sdl.detachVirtual) &&
               ResolveSdl(library, "SDL_NumJoysticks", sdl.numJoysticks) &&
               ResolveSdl(library, "SDL_JoystickGetDeviceInstanceID", sdl.deviceInstanceID) &&
               ResolveSdl(library, "SDL_JoystickInstanceID", sdl.instanceID) &&
               ResolveSdl(library, "SDL_JoystickOpen", sdl.open) &&
               ResolveSdl(library, "SDL_JoystickClose", sdl.close) &&
               ResolveSdl(library, "SDL_JoystickSetVirtualButton", sdl.setButton) &&
               ResolveSdl(library, "SDL_JoystickSetVirtualAxis", sdl.setAxis) &&
               ResolveSdl(library, "SDL_JoystickUpdate", sdl.update);
    });
    return functions;
}

} // namespace

VirtualController::VirtualController() {
    const Sdl* sdl = Library();
    // The test's own reference keeps the virtual device alive while the platform starts and
    // stops the subsystem around it.
    subsystem = sdl != nullptr && StartSdlSubsystem(*sdl, SDL_INIT_JOYSTICK);
    Plug();
}

VirtualController::~VirtualController() {
    // The device must go before the subsystem reference that keeps it alive. Only a reference that
    // was really taken is given back.
    Unplug();
    if (subsystem) {
        StopSdlSubsystem(*Library(), SDL_INIT_JOYSTICK);
    }
}

// subsystem is true only if Library() returned a table, which is why it is dereferenced here
// without another check. A second call while plugged in does nothing, so no second device appears.
void VirtualController::Plug() {
    if (!subsystem || joystick != nullptr) {
        return;
    }
    const Sdl& sdl = *Library();
    const int index = sdl.attachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    // The index is only a place in SDL's current device list and may shift as devices come and go,
    // so the device is opened at once and the handle is kept instead.
    if (index >= 0) {
        joystick = sdl.open(index);
    }
}

void VirtualController::Unplug() {
    if (joystick == nullptr) {
        return;
    }
    const Sdl& sdl = *Library();
    auto* handle = static_cast<SDL_Joystick*>(joystick);
    // Detaching needs a device index, but the handle only knows its instance id. The id is read
    // while the handle is open and then looked up in the list; the loop stops after detaching
    // because the indices have changed.
    const SDL_JoystickID id = sdl.instanceID(handle);
    for (int index = 0; index < sdl.numJoysticks(); ++index) {
        if (sdl.deviceInstanceID(index) == id) {
            sdl.detachVirtual(index);
            break;
        }
    }
    sdl.close(handle);
    // A null handle turns the input methods into no-ops and lets Plug() attach a new device.
    joystick = nullptr;
}

void VirtualController::Hold(Button button) {
    if (joystick != nullptr) {
        Library()->setButton(static_cast<SDL_Joystick*>(joystick), button, 1);
    }
}

void VirtualController::Release(Button button) {
    if (joystick != nullptr) {
        Library()->setButton(static_cast<SDL_Joystick*>(joystick), button, 0);
    }
}

void VirtualController::StickX(int value) {
    // The value must fit 16 bits: 40000 would wrap to -25536 and push the stick the other way.
    if (joystick != nullptr) {
        Library()->setAxis(static_cast<SDL_Joystick*>(joystick), SDL_CONTROLLER_AXIS_LEFTX,
                           static_cast<Sint16>(value));
    }
}

void VirtualController::SdlUpdate() {
    if (const Sdl* sdl = Library()) {
        sdl->update();
    }
}

void VirtualController::TouchDeviceFolder(const std::string& folder) {
    // The counter gives each call a new file name, event-virtual-1, event-virtual-2 and so on, so
    // a file is created each time. The temporary stream is closed before the function returns.
    static int touches = 0;
    std::ofstream(folder + "/event-virtual-" + std::to_string(++touches)) << '\n';
}
