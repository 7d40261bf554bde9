/*
 * Fills a table of SDL entry points by looking each one up by name at run time, and hands the same
 * table to every caller.
 */
#include "platform/input/SdlControllerLibrary.h"

#include "platform/SdlLibrary.h"

const SdlControllerLibrary* SdlControllerLibrary::Get() {
    // The static is initialised once, even with several threads calling, and a null result is kept
    // too: after a failed load, later calls from GamepadHub::Start return null without another
    // try.
    static const auto* const functions =
        LoadSdlFunctions<SdlControllerLibrary>([](void* library, SdlControllerLibrary& loaded) {
            // Left out of the chain below because its result must not decide the load;
            // GamepadHub::Detect tests this pointer and, when it is null, reads the controller on
            // a timer.
            ResolveSdl(library, "SDL_GameControllerPath", loaded.gameControllerPath);
            // The first name not found ends the chain with false, so callers given a table may use
            // these pointers without null checks. A new required function needs its lookup here as
            // well as its member.
            return ResolveSdl(library, "SDL_SetHint", loaded.setHint) &&
                   ResolveSdl(library, "SDL_InitSubSystem", loaded.initSubSystem) &&
                   ResolveSdl(library, "SDL_QuitSubSystem", loaded.quitSubSystem) &&
                   ResolveSdl(library, "SDL_EventState", loaded.eventState) &&
                   ResolveSdl(library, "SDL_PeepEvents", loaded.peepEvents) &&
                   ResolveSdl(library, "SDL_NumJoysticks", loaded.numJoysticks) &&
                   ResolveSdl(library, "SDL_IsGameController", loaded.isGameController) &&
                   ResolveSdl(library, "SDL_JoystickGetDeviceInstanceID",
                              loaded.joystickGetDeviceInstanceID) &&
                   ResolveSdl(library, "SDL_GameControllerOpen", loaded.gameControllerOpen) &&
                   ResolveSdl(library, "SDL_GameControllerClose", loaded.gameControllerClose) &&
                   ResolveSdl(library, "SDL_GameControllerGetAttached",
                              loaded.gameControllerGetAttached) &&
                   ResolveSdl(library, "SDL_GameControllerUpdate", loaded.gameControllerUpdate) &&
                   ResolveSdl(library, "SDL_GameControllerGetButton",
                              loaded.gameControllerGetButton) &&
                   ResolveSdl(library, "SDL_GameControllerGetAxis", loaded.gameControllerGetAxis);
        });
    return functions;
}
