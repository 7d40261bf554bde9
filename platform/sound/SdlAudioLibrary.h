#pragma once

// Private to platform/: the audio half of SDL, loaded when the first sound plays. Loading it at
// start-up would map SDL and the thirty libraries it needs into every run, before anything
// is heard.

#include <SDL.h>

struct SdlAudioLibrary {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_QueueAudio) queueAudio;
    decltype(&SDL_ClearQueuedAudio) clearQueuedAudio;
    decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize;
    decltype(&SDL_NewAudioStream) newAudioStream;
    decltype(&SDL_AudioStreamPut) audioStreamPut;
    decltype(&SDL_AudioStreamFlush) audioStreamFlush;
    decltype(&SDL_AudioStreamAvailable) audioStreamAvailable;
    decltype(&SDL_AudioStreamGet) audioStreamGet;
    decltype(&SDL_FreeAudioStream) freeAudioStream;

    // Loads the library on the first call and keeps it for the life of the process. Null when
    // it cannot be loaded: the program then plays as a machine without audio output.
    static const SdlAudioLibrary* Get();
};
