#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// Sounds are WAVE resources of the program, registered by id at start-up and played by id.

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_RESOURCE = 0x00040004;

// The name under which PlaySoundW finds the resource with this id.
inline const char16_t* SoundResourceName(WORD id) {
    return reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(id));
}

// Keeps the bytes of a complete RIFF wave file as WAVE resource id, replacing an earlier one.
void RegisterWaveResource(WORD id, std::vector<std::uint8_t> riff);
bool HasWaveResource(WORD id);

// Plays WAVE resource `name` (an id made by SoundResourceName) of the program; `module` is the
// program's own and is not looked at. Without SND_ASYNC the call returns when the sound has
// ended, and it takes that long even on a machine without audio output. Every play cuts off the
// sound still playing; a null name only stops it. Returns FALSE for a name that is not a
// registered, playable wave, and for sounds other than resources.
BOOL PlaySoundW(const char16_t* name, const void* module, DWORD flags);
BOOL PlaySoundW(WORD id, const void* module, DWORD flags);
