#include "platform/sound/SdlAudioLibrary.h"

#include <dlfcn.h>

namespace {

constexpr const char* LibraryName = "libSDL2-2.0.so.0";

template <typename Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdlAudioLibrary* Load() {
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static SdlAudioLibrary loaded{};
    const bool complete =
        Resolve(library, "SDL_SetHint", loaded.SetHint) &&
        Resolve(library, "SDL_InitSubSystem", loaded.InitSubSystem) &&
        Resolve(library, "SDL_QuitSubSystem", loaded.QuitSubSystem) &&
        Resolve(library, "SDL_OpenAudioDevice", loaded.OpenAudioDevice) &&
        Resolve(library, "SDL_CloseAudioDevice", loaded.CloseAudioDevice) &&
        Resolve(library, "SDL_PauseAudioDevice", loaded.PauseAudioDevice) &&
        Resolve(library, "SDL_QueueAudio", loaded.QueueAudio) &&
        Resolve(library, "SDL_ClearQueuedAudio", loaded.ClearQueuedAudio) &&
        Resolve(library, "SDL_GetQueuedAudioSize", loaded.GetQueuedAudioSize) &&
        Resolve(library, "SDL_NewAudioStream", loaded.NewAudioStream) &&
        Resolve(library, "SDL_AudioStreamPut", loaded.AudioStreamPut) &&
        Resolve(library, "SDL_AudioStreamFlush", loaded.AudioStreamFlush) &&
        Resolve(library, "SDL_AudioStreamAvailable", loaded.AudioStreamAvailable) &&
        Resolve(library, "SDL_AudioStreamGet", loaded.AudioStreamGet) &&
        Resolve(library, "SDL_FreeAudioStream", loaded.FreeAudioStream);
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    return &loaded;
}

} // namespace

const SdlAudioLibrary* SdlAudioLibrary::Get() {
    static const SdlAudioLibrary* const library = Load();
    return library;
}
