/*
 * Looks up SDL's audio functions by name at run time and keeps their addresses in one
 * SdlAudioLibrary shared by all callers. Get hands the lookups to LoadSdlFunctions as a callback
 * and returns the pointer that comes back.
 */
#include "platform/sound/SdlAudioLibrary.h"

#include "platform/SdlLibrary.h"

const SdlAudioLibrary* SdlAudioLibrary::Get() {
    // Initialised once, even with several threads calling; a null result is kept too, so a failed
    // load is not tried again.
    static const auto* const functions =
        LoadSdlFunctions<SdlAudioLibrary>([](void* library, SdlAudioLibrary& loaded) {
            // The chain stops at the first lookup that gives false, so the result is true only if
            // all of them succeed.
            return ResolveSdl(library, "SDL_SetHint", loaded.setHint) &&
                   ResolveSdl(library, "SDL_InitSubSystem", loaded.initSubSystem) &&
                   ResolveSdl(library, "SDL_QuitSubSystem", loaded.quitSubSystem) &&
                   ResolveSdl(library, "SDL_OpenAudioDevice", loaded.openAudioDevice) &&
                   ResolveSdl(library, "SDL_CloseAudioDevice", loaded.closeAudioDevice) &&
                   ResolveSdl(library, "SDL_PauseAudioDevice", loaded.pauseAudioDevice) &&
                   ResolveSdl(library, "SDL_QueueAudio", loaded.queueAudio) &&
                   ResolveSdl(library, "SDL_ClearQueuedAudio", loaded.clearQueuedAudio) &&
                   ResolveSdl(library, "SDL_GetQueuedAudioSize", loaded.getQueuedAudioSize) &&
                   ResolveSdl(library, "SDL_NewAudioStream", loaded.newAudioStream) &&
                   ResolveSdl(library, "SDL_AudioStreamPut", loaded.audioStreamPut) &&
                   ResolveSdl(library, "SDL_AudioStreamFlush", loaded.audioStreamFlush) &&
                   ResolveSdl(library, "SDL_AudioStreamAvailable", loaded.audioStreamAvailable) &&
                   ResolveSdl(library, "SDL_AudioStreamGet", loaded.audioStreamGet) &&
                   ResolveSdl(library, "SDL_FreeAudioStream", loaded.freeAudioStream);
        });
    return functions;
}
