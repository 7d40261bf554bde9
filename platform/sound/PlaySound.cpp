/*
 * Finds the stored bytes of a wave by id and hands them to the one SoundPlayer of the process. The
 * mutex guards only the map: playing happens after it is released, so a long synchronous sound
 * does not block registration. The shared_ptr keeps the bytes alive if their id is registered
 * again meanwhile.
 */
#include "platform/sound/Sound.h"
#include "platform/sound/SoundPlayer.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

using WaveBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The program's WAVE resources and its one sound output, as the executable's resources and the
// machine's speaker are one per process.
struct SoundResources {
    std::mutex mutex;
    std::map<WORD, WaveBytes> waves;
    SoundPlayer player;
};

SoundResources& Resources() {
    static SoundResources resources;
    return resources;
}

WaveBytes FindWave(WORD id) {
    SoundResources& resources = Resources();
    std::lock_guard lock(resources.mutex);
    const auto found = resources.waves.find(id);
    return found == resources.waves.end() ? nullptr : found->second;
}

bool IsIntegerName(const char16_t* name) {
    // An id travels as the pointer's value, 300 as address 300, so such a name must never be
    // dereferenced.
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}

} // namespace

void RegisterWaveResource(WORD id, std::vector<std::uint8_t> riff) {
    SoundResources& resources = Resources();
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(riff));
    std::lock_guard lock(resources.mutex);
    resources.waves[id] = std::move(bytes);
}

bool HasWaveResource(WORD id) {
    return FindWave(id) != nullptr;
}

BOOL PlaySoundW(const char16_t* name, const void* module, DWORD flags) {
    SoundPlayer& player = Resources().player;
    if (name == nullptr) {
        player.Stop();
        return TRUE;
    }
    // SND_RESOURCE has two bits set and both are required; a flag of 0x4 alone does not count.
    const WaveBytes wave = (flags & SND_RESOURCE) == SND_RESOURCE && IsIntegerName(name)
                               ? FindWave(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)))
                               : nullptr;
    (void)module;
    if (!wave) {
        // A failed lookup still silences the sound that was playing.
        player.Stop();
        return FALSE;
    }
    // SND_SYNC is 0 and cannot be tested for, so waiting follows from SND_ASYNC being absent.
    return player.Play(*wave, (flags & SND_ASYNC) == 0) ? TRUE : FALSE;
}

BOOL PlaySoundW(WORD id, const void* module, DWORD flags) {
    return PlaySoundW(SoundResourceName(id), module, flags);
}
