#include "platform/input/SdlControllerLibrary.h"

#include <dlfcn.h>

namespace {

constexpr const char* LibraryName = "libSDL2-2.0.so.0";

template <typename Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdlControllerLibrary* Load() {
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static SdlControllerLibrary loaded{};
    const bool complete =
        Resolve(library, "SDL_SetHint", loaded.SetHint) &&
        Resolve(library, "SDL_InitSubSystem", loaded.InitSubSystem) &&
        Resolve(library, "SDL_QuitSubSystem", loaded.QuitSubSystem) &&
        Resolve(library, "SDL_EventState", loaded.EventState) &&
        Resolve(library, "SDL_PeepEvents", loaded.PeepEvents) &&
        Resolve(library, "SDL_NumJoysticks", loaded.NumJoysticks) &&
        Resolve(library, "SDL_IsGameController", loaded.IsGameController) &&
        Resolve(library, "SDL_JoystickGetDeviceInstanceID", loaded.JoystickGetDeviceInstanceID) &&
        Resolve(library, "SDL_GameControllerOpen", loaded.GameControllerOpen) &&
        Resolve(library, "SDL_GameControllerClose", loaded.GameControllerClose) &&
        Resolve(library, "SDL_GameControllerGetAttached", loaded.GameControllerGetAttached) &&
        Resolve(library, "SDL_GameControllerUpdate", loaded.GameControllerUpdate) &&
        Resolve(library, "SDL_GameControllerGetButton", loaded.GameControllerGetButton) &&
        Resolve(library, "SDL_GameControllerGetAxis", loaded.GameControllerGetAxis);
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    Resolve(library, "SDL_GameControllerPath", loaded.GameControllerPath);
    return &loaded;
}

} // namespace

const SdlControllerLibrary* SdlControllerLibrary::Get() {
    static const SdlControllerLibrary* const library = Load();
    return library;
}
