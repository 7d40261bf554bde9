#pragma once

// Private to platform/: what every part that uses SDL shares. SDL is looked up at run time, so a
// machine without it (or with an SDL that lacks a function) runs without sound or controllers.

#include <dlfcn.h>
#include <mutex>

// A new reference to the SDL library, or null where it cannot be loaded.
inline void* OpenSdlLibrary() {
    return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
}

// Looks `name` up in the library; false (and `function` null) when it is missing.
template <typename Function> bool ResolveSdl(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Sound and game controllers each start and stop their own SDL subsystem, from different threads
// (sound from its player's thread, controllers from the event loop). SDL counts the starts of
// each subsystem without a lock, so every SDL_InitSubSystem and SDL_QuitSubSystem in the process
// holds this one.
inline std::mutex& SdlInitMutex() {
    static std::mutex mutex;
    return mutex;
}
