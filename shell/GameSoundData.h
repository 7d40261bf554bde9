#pragma once

#include <cstdint>
#include <span>

// The complete RIFF wave file of one of the game's sounds, built into the program; empty for
// an id that is not one of them.
std::span<const std::uint8_t> GameSoundData(std::uint16_t id);
