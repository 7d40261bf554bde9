#pragma once

// Private to platform/: the game controller half of SDL, loaded when a controller may be
// present. Like the audio half it is looked up at run time, so a machine without SDL, or with
// an SDL that lacks these functions, plays by keyboard alone.

#include <SDL.h>

struct SdlControllerLibrary {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_EventState) eventState;
    decltype(&SDL_PeepEvents) peepEvents;
    decltype(&SDL_NumJoysticks) numJoysticks;
    decltype(&SDL_IsGameController) isGameController;
    decltype(&SDL_JoystickGetDeviceInstanceID) joystickGetDeviceInstanceID;
    decltype(&SDL_GameControllerOpen) gameControllerOpen;
    decltype(&SDL_GameControllerClose) gameControllerClose;
    decltype(&SDL_GameControllerGetAttached) gameControllerGetAttached;
    decltype(&SDL_GameControllerUpdate) gameControllerUpdate;
    decltype(&SDL_GameControllerGetButton) gameControllerGetButton;
    decltype(&SDL_GameControllerGetAxis) gameControllerGetAxis;
    // Since SDL 2.24; null before.
    decltype(&SDL_GameControllerPath) gameControllerPath;

    // Loads the library on the first call and keeps it for the life of the process. Null when
    // it cannot be loaded or lacks one of the functions.
    static const SdlControllerLibrary* Get();
};
