#pragma once

#include <cstdint>
#include <vector>

namespace game_resources {

enum class Timbre {
    Soft, // a few harmonics, like a soft mallet
    Bell, // bright, slightly inharmonic partials
    Thud, // a low sine that drops in pitch, with a short burst of dull noise
};

// One note of a cue. Its loudness rises over `attack`, then decays with time constant `decay`,
// and it fades out smoothly before `start + length`, so no note ever starts or stops with a step.
struct Note {
    double start;
    double length;
    double frequency;
    double level;
    double attack = 0.01;
    double decay = 0.5;
    Timbre timbre = Timbre::Soft;
    // The frequency at the end of the note: a glide; 0 keeps the pitch.
    double endFrequency = 0;
};

struct WaveFormat {
    std::uint32_t sampleRate;
    std::uint16_t bitsPerSample; // 8 or 16
    std::uint32_t dataBytes;
};

// Renders the notes into a complete RIFF wave file: a 44-byte header, mono PCM of exactly
// `dataBytes` bytes and, after an odd count, the pad byte of the data chunk. The sound starts and
// ends on silence.
std::vector<std::uint8_t> SynthesiseWave(const WaveFormat& format, const std::vector<Note>& notes);

} // namespace game_resources
