#pragma once

// Private to platform/: what every part that uses SDL shares. SDL is looked up at run time, so a
// machine without it (or with an SDL that lacks a function) runs without sound or controllers.

#include <SDL.h>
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

// The functions one part of the program needs from SDL: `resolve(library, functions)` looks
// them up and says whether every one the part cannot do without was found. Null where SDL cannot
// be loaded or lacks one of them; the part then runs without SDL, and this reference to it is
// let go again. Call once per part and keep the result: the functions live for the process.
template <typename Functions, typename Resolve> const Functions* LoadSdlFunctions(Resolve resolve) {
    void* library = OpenSdlLibrary();
    if (library == nullptr) {
        return nullptr;
    }
    static Functions loaded{};
    if (!resolve(library, loaded)) {
        dlclose(library);
        return nullptr;
    }
    return &loaded;
}

// SDL keeps its hints and the start count of each subsystem without a lock, and sound (from its
// player's thread) and game controllers (from the event loop) change them from different
// threads, so every change of SDL's global state in the process holds this one lock. It is
// never destroyed: the sound player's destructor takes it while the process exits, and a static
// first used after the player was made would be gone by then.
inline std::mutex& SdlStateMutex() {
    union NeverDestroyed {
        std::mutex mutex;
        NeverDestroyed() : mutex() {}
        // Empty on purpose: it leaves the mutex alone.
        ~NeverDestroyed() {} // NOLINT(modernize-use-equals-default)
    };
    static NeverDestroyed lock;
    return lock.mutex;
}

// Starts one subsystem (SDL counts each start) with SDL's own signal handlers off, which would
// swallow SIGINT and SIGTERM. `sdl` is a loaded library with SetHint and InitSubSystem.
template <typename Library> bool StartSdlSubsystem(const Library& sdl, Uint32 subsystem) {
    const std::lock_guard lock(SdlStateMutex());
    sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return sdl.initSubSystem(subsystem) == 0;
}

// Ends one start of the subsystem: the rest of SDL may serve other parts of the program.
template <typename Library> void StopSdlSubsystem(const Library& sdl, Uint32 subsystem) {
    const std::lock_guard lock(SdlStateMutex());
    sdl.quitSubSystem(subsystem);
}
