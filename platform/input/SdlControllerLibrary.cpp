/*
 * Fills a table of function pointers for SDL's controller calls by looking each name up in a
 * library opened at run time. Get() runs Load() once, through its static local, and later calls
 * return that same result, null included, so a failed load is not tried again.
 */
#include "platform/input/SdlControllerLibrary.h"

#include "platform/SdlLibrary.h"

namespace {

const SdlControllerLibrary* Load() {
    void* library = OpenSdlLibrary();
    if (library == nullptr) {
        return nullptr;
    }
    static SdlControllerLibrary loaded{};
    // The chain stops at the first name that does not resolve, so a partly filled table is never
    // returned.
    const bool complete =
        ResolveSdl(library, "SDL_SetHint", loaded.SetHint) &&
        ResolveSdl(library, "SDL_InitSubSystem", loaded.InitSubSystem) &&
        ResolveSdl(library, "SDL_QuitSubSystem", loaded.QuitSubSystem) &&
        ResolveSdl(library, "SDL_EventState", loaded.EventState) &&
        ResolveSdl(library, "SDL_PeepEvents", loaded.PeepEvents) &&
        ResolveSdl(library, "SDL_NumJoysticks", loaded.NumJoysticks) &&
        ResolveSdl(library, "SDL_IsGameController", loaded.IsGameController) &&
        ResolveSdl(library, "SDL_JoystickGetDeviceInstanceID",
                   loaded.JoystickGetDeviceInstanceID) &&
        ResolveSdl(library, "SDL_GameControllerOpen", loaded.GameControllerOpen) &&
        ResolveSdl(library, "SDL_GameControllerClose", loaded.GameControllerClose) &&
        ResolveSdl(library, "SDL_GameControllerGetAttached", loaded.GameControllerGetAttached) &&
        ResolveSdl(library, "SDL_GameControllerUpdate", loaded.GameControllerUpdate) &&
        ResolveSdl(library, "SDL_GameControllerGetButton", loaded.GameControllerGetButton) &&
        ResolveSdl(library, "SDL_GameControllerGetAxis", loaded.GameControllerGetAxis);
    if (!complete) {
        // The handle is closed only on failure; after success it must stay open, because the
        // table's pointers lead into the library.
        dlclose(library);
        return nullptr;
    }
    // Resolved outside the chain and its result ignored, so an SDL without it still loads.
    ResolveSdl(library, "SDL_GameControllerPath", loaded.GameControllerPath);
    return &loaded;
}

} // namespace

const SdlControllerLibrary* SdlControllerLibrary::Get() {
    static const SdlControllerLibrary* const library = Load();
    return library;
}
