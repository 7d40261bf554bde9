/*
 * Fills a table of function pointers for SDL's audio calls, looked up by name in a library opened
 * at run time. SoundPlayer gets the table through Get() when it first starts audio, and makes its
 * device and conversion calls through it.
 */
#include "platform/sound/SdlAudioLibrary.h"

#include "platform/SdlLibrary.h"

namespace {

const SdlAudioLibrary* Load() {
    void* library = OpenSdlLibrary();
    if (library == nullptr) {
        return nullptr;
    }
    // Static, so the address returned stays valid until the process ends.
    static SdlAudioLibrary loaded{};
    // Every function is required: one missing name makes the whole load fail, so callers need to
    // test only the table for null, not each pointer.
    const bool complete =
        ResolveSdl(library, "SDL_SetHint", loaded.SetHint) &&
        ResolveSdl(library, "SDL_InitSubSystem", loaded.InitSubSystem) &&
        ResolveSdl(library, "SDL_QuitSubSystem", loaded.QuitSubSystem) &&
        ResolveSdl(library, "SDL_OpenAudioDevice", loaded.OpenAudioDevice) &&
        ResolveSdl(library, "SDL_CloseAudioDevice", loaded.CloseAudioDevice) &&
        ResolveSdl(library, "SDL_PauseAudioDevice", loaded.PauseAudioDevice) &&
        ResolveSdl(library, "SDL_QueueAudio", loaded.QueueAudio) &&
        ResolveSdl(library, "SDL_ClearQueuedAudio", loaded.ClearQueuedAudio) &&
        ResolveSdl(library, "SDL_GetQueuedAudioSize", loaded.GetQueuedAudioSize) &&
        ResolveSdl(library, "SDL_NewAudioStream", loaded.NewAudioStream) &&
        ResolveSdl(library, "SDL_AudioStreamPut", loaded.AudioStreamPut) &&
        ResolveSdl(library, "SDL_AudioStreamFlush", loaded.AudioStreamFlush) &&
        ResolveSdl(library, "SDL_AudioStreamAvailable", loaded.AudioStreamAvailable) &&
        ResolveSdl(library, "SDL_AudioStreamGet", loaded.AudioStreamGet) &&
        ResolveSdl(library, "SDL_FreeAudioStream", loaded.FreeAudioStream);
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    return &loaded;
}

} // namespace

const SdlAudioLibrary* SdlAudioLibrary::Get() {
    // The language runs this initialiser once even when threads race to it; the others wait for
    // its result.
    static const SdlAudioLibrary* const library = Load();
    return library;
}
