#include "tests/platform/support/VirtualController.h"

#include "platform/SdlLibrary.h"

#include <SDL.h>
#include <fstream>

namespace {

// The functions are looked up at run time, as the platform does, so that a test binary runs
// where SDL is missing too.
struct Sdl {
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
    bool loaded = false;
};

const Sdl& Library() {
    static const Sdl sdl = [] {
        Sdl s;
        void* library = OpenSdlLibrary();
        if (library == nullptr) {
            return s;
        }
        ResolveSdl(library, "SDL_SetHint", s.setHint);
        ResolveSdl(library, "SDL_InitSubSystem", s.initSubSystem);
        ResolveSdl(library, "SDL_QuitSubSystem", s.quitSubSystem);
        ResolveSdl(library, "SDL_JoystickAttachVirtual", s.attachVirtual);
        ResolveSdl(library, "SDL_JoystickDetachVirtual", s.detachVirtual);
        ResolveSdl(library, "SDL_NumJoysticks", s.numJoysticks);
        ResolveSdl(library, "SDL_JoystickGetDeviceInstanceID", s.deviceInstanceID);
        ResolveSdl(library, "SDL_JoystickInstanceID", s.instanceID);
        ResolveSdl(library, "SDL_JoystickOpen", s.open);
        ResolveSdl(library, "SDL_JoystickClose", s.close);
        ResolveSdl(library, "SDL_JoystickSetVirtualButton", s.setButton);
        ResolveSdl(library, "SDL_JoystickSetVirtualAxis", s.setAxis);
        ResolveSdl(library, "SDL_JoystickUpdate", s.update);
        s.loaded = s.setHint && s.initSubSystem && s.quitSubSystem && s.attachVirtual &&
                   s.detachVirtual && s.numJoysticks && s.deviceInstanceID && s.instanceID &&
                   s.open && s.close && s.setButton && s.setAxis && s.update;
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

VirtualController::~VirtualController() {
    Unplug();
    if (subsystem) {
        StopSdlSubsystem(Library(), SDL_INIT_JOYSTICK);
    }
}

void VirtualController::Plug() {
    if (!subsystem || joystick != nullptr) {
        return;
    }
    const Sdl& sdl = Library();
    const int index = sdl.attachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) {
        joystick = sdl.open(index);
    }
}

void VirtualController::Unplug() {
    if (joystick == nullptr) {
        return;
    }
    const Sdl& sdl = Library();
    auto* handle = static_cast<SDL_Joystick*>(joystick);
    const SDL_JoystickID id = sdl.instanceID(handle);
    for (int index = 0; index < sdl.numJoysticks(); ++index) {
        if (sdl.deviceInstanceID(index) == id) {
            sdl.detachVirtual(index);
            break;
        }
    }
    sdl.close(handle);
    joystick = nullptr;
}

void VirtualController::Hold(Button button) {
    if (joystick != nullptr) {
        Library().setButton(static_cast<SDL_Joystick*>(joystick), button, 1);
    }
}

void VirtualController::Release(Button button) {
    if (joystick != nullptr) {
        Library().setButton(static_cast<SDL_Joystick*>(joystick), button, 0);
    }
}

void VirtualController::StickX(int value) {
    if (joystick != nullptr) {
        Library().setAxis(static_cast<SDL_Joystick*>(joystick), SDL_CONTROLLER_AXIS_LEFTX,
                          static_cast<Sint16>(value));
    }
}

void VirtualController::SdlUpdate() {
    if (Library().loaded) {
        Library().update();
    }
}

void VirtualController::TouchDeviceFolder(const std::string& folder) {
    static int touches = 0;
    std::ofstream(folder + "/event-virtual-" + std::to_string(++touches)) << '\n';
}
