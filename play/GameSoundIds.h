#pragma once

#include <cstdint>

namespace game_resources {

// The game's sounds by resource id: the ones play control plays and the resources provide.
inline constexpr std::uint16_t SoundStartId = 131;
inline constexpr std::uint16_t SoundGameOverId = 132;
inline constexpr std::uint16_t SoundAfterGameOverId = 133;
inline constexpr std::uint16_t SoundCancelId = 134;
inline constexpr std::uint16_t SoundLandId = 135;
inline constexpr std::uint16_t SoundRemoveId = 136;

} // namespace game_resources
