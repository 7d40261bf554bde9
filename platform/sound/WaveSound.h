#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// The playable content of a RIFF wave file: uncompressed PCM, 8-bit unsigned or 16-bit signed
// little-endian samples, one or two channels. The samples point into the parsed bytes.
struct WaveSound {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::uint8_t> samples;

    std::uint32_t FrameCount() const;
    std::chrono::microseconds Duration() const;
};

// Reads a RIFF wave without trusting any size in it: chunks are walked within the bytes given,
// a data chunk that claims more than is there is cut to what is there, and a partial last frame
// is dropped. Returns nothing for data that is not a PCM wave of the kinds above.
std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes);
