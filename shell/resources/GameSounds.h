#pragma once

#include "play/GameSoundIds.h"

#include <cstdint>
#include <vector>

namespace game_resources {

// The WAVE resources of the game by id.
inline constexpr std::uint16_t GameSoundIds[] = {
    SoundStartId, SoundGameOverId, SoundAfterGameOverId, SoundCancelId, SoundLandId, SoundRemoveId};

// The complete RIFF wave file of sound `id`, made afresh and the same at every call; empty for
// an id that is not one of the game's sounds.
std::vector<std::uint8_t> MakeGameSound(std::uint16_t id);

} // namespace game_resources
