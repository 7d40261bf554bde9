#pragma once

// Private to platform/: the game controller half of SDL, loaded when a controller may be
// present. Like the audio half it is looked up at run time, so a machine without SDL, or with
// an SDL that lacks these functions, plays by keyboard alone.

#include <SDL.h>

struct SdlControllerLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_EventState) EventState;
    decltype(&SDL_PeepEvents) PeepEvents;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    decltype(&SDL_GameControllerGetAttached) GameControllerGetAttached;
    decltype(&SDL_GameControllerUpdate) GameControllerUpdate;
    decltype(&SDL_GameControllerGetButton) GameControllerGetButton;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis;
    // Since SDL 2.24; null before.
    decltype(&SDL_GameControllerPath) GameControllerPath;

    // Loads the library on the first call and keeps it for the life of the process. Null when
    // it cannot be loaded or lacks one of the functions.
    static const SdlControllerLibrary* Get();
};
