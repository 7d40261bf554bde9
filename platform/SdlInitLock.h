#pragma once

// Private to platform/: sound and game controllers each start and stop their own SDL subsystem,
// from different threads (sound from its player's thread, controllers from the event loop).
// SDL counts the starts of each subsystem without a lock, so every SDL_InitSubSystem and
// SDL_QuitSubSystem in the process holds this one.

#include <mutex>

inline std::mutex& SdlInitMutex() {
    static std::mutex mutex;
    return mutex;
}
