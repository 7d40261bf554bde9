/*
 * Describes each of the game's sounds as a list of notes and has SynthesiseWave turn it into wave
 * data. MakeGameSound picks the recipe by id. Each recipe derives its length in seconds from the
 * same numbers as its format, so that the last notes reach exactly to the end of the sound; change
 * the two together.
 */
#include "shell/resources/GameSounds.h"

#include "shell/resources/WaveSynth.h"

namespace game_resources {

namespace {

// Equal-tempered pitches in Hz.
constexpr double A3 = 220.00, B3 = 246.94, C3 = 130.81, G3 = 196.00;
constexpr double C4 = 261.63, Eb4 = 311.13, E4 = 329.63, G4 = 392.00, A4 = 440.00;
constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.50, E6 = 1318.51;
constexpr double B6 = 1975.53;

// A rising arpeggio whose notes ring on into a chord.
std::vector<std::uint8_t> StartSound() {
    // The third number is the size of the sample data in bytes. At 8 bits a sample takes one byte,
    // so 37243 / 11025 gives about 3.38 seconds.
    const WaveFormat format{11025, 8, 37243};
    const double length = 37243.0 / 11025;
    std::vector<Note> notes;
    const double pitches[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // Notes enter at 0, 0.16, 0.32 and 0.48 seconds. Each is shortened by its own start, so
        // all of them end together.
        const double start = 0.16 * i;
        notes.push_back({.start = start,
                         .length = length - start,
                         .frequency = pitches[i],
                         .level = 0.17,
                         .attack = 0.012,
                         .decay = 0.9});
    }
    // The low C enters one more step of 0.16 later, with a slower attack and a lower level, as a
    // ground under the chord.
    notes.push_back({.start = 0.64,
                     .length = length - 0.64,
                     .frequency = C4,
                     .level = 0.12,
                     .attack = 0.05,
                     .decay = 1.2});
    return SynthesiseWave(format, notes);
}

// Three falling notes, the last one sinking a little further.
std::vector<std::uint8_t> GameOverSound() {
    const WaveFormat format{22050, 8, 24185};
    const double length = 24185.0 / 22050;
    // Each note starts 0.08 seconds before the one ahead of it ends (0.26 against 0.34, 0.52
    // against 0.60), so there is no gap between them. The last takes the remaining 0.58 seconds or
    // so and glides from C4 to B3.
    return SynthesiseWave(
        format, {
                    {.start = 0.00, .length = 0.34, .frequency = G4, .level = 0.34, .decay = 0.3},
                    {.start = 0.26, .length = 0.34, .frequency = Eb4, .level = 0.34, .decay = 0.3},
                    {.start = 0.52,
                     .length = length - 0.52,
                     .frequency = C4,
                     .level = 0.36,
                     .decay = 0.3,
                     .endFrequency = B3},
                });
}

// A soft, low chord that swells in and dies away.
std::vector<std::uint8_t> AfterGameOverSound() {
    const WaveFormat format{11025, 16, 64156};
    // At 16 bits a sample takes two bytes: 64156 bytes are 32078 samples, about 2.91 seconds.
    // Dividing the byte count itself would double the length.
    const double length = 32078.0 / 11025;
    std::vector<Note> notes;
    // The four notes share one start and one slow attack, so they are heard as a single chord.
    for (const double pitch : {C3, G3, C4, E4}) {
        notes.push_back({.start = 0.0,
                         .length = length,
                         .frequency = pitch,
                         .level = 0.11,
                         .attack = 0.3,
                         .decay = 1.1});
    }
    return SynthesiseWave(format, notes);
}

// A descending two-note call: a short upper note, then a lower one that rings out.
std::vector<std::uint8_t> CancelSound() {
    const WaveFormat format{22050, 8, 63309};
    const double length = 63309.0 / 22050;
    // The upper note has a quiet low A under it, both ending at 0.36. The answering note enters at
    // 0.30, overlapping them by 0.06, and fills the rest of the 2.87 seconds.
    return SynthesiseWave(
        format,
        {
            {.start = 0.0, .length = 0.36, .frequency = E5, .level = 0.28, .decay = 0.35},
            {.start = 0.0, .length = 0.36, .frequency = A3, .level = 0.08, .decay = 0.35},
            {.start = 0.30, .length = length - 0.30, .frequency = A4, .level = 0.3, .decay = 0.7},
        });
}

// A soft, low thud of a brick settling.
std::vector<std::uint8_t> LandSound() {
    const WaveFormat format{22050, 8, 9594};
    const double length = 9594.0 / 22050;
    // One note of about 0.44 seconds whose pitch drops from 150 to 55 Hz, with a short decay.
    return SynthesiseWave(format, {{.start = 0.0,
                                    .length = length,
                                    .frequency = 150,
                                    .level = 0.45,
                                    .attack = 0.01,
                                    .decay = 0.07,
                                    .timbre = Timbre::Thud,
                                    .endFrequency = 55}});
}

// A bright two-tone chime.
std::vector<std::uint8_t> RemoveSound() {
    const WaveFormat format{22050, 8, 11941};
    const double length = 11941.0 / 22050;
    // The higher tone enters 0.07 seconds after the first and is shorter by the same amount, so
    // both end with the sound at about 0.54 seconds.
    return SynthesiseWave(format, {
                                      {.start = 0.0,
                                       .length = length,
                                       .frequency = E6,
                                       .level = 0.22,
                                       .attack = 0.006,
                                       .decay = 0.14,
                                       .timbre = Timbre::Bell},
                                      {.start = 0.07,
                                       .length = length - 0.07,
                                       .frequency = B6,
                                       .level = 0.16,
                                       .attack = 0.006,
                                       .decay = 0.14,
                                       .timbre = Timbre::Bell},
                                  });
}

} // namespace

// An unknown id gives an empty vector. The build step asks for a sound for each id in
// GameSoundIds, so an id added there needs its case here too.
std::vector<std::uint8_t> MakeGameSound(std::uint16_t id) {
    switch (id) {
    case SoundStartId:
        return StartSound();
    case SoundGameOverId:
        return GameOverSound();
    case SoundAfterGameOverId:
        return AfterGameOverSound();
    case SoundCancelId:
        return CancelSound();
    case SoundLandId:
        return LandSound();
    case SoundRemoveId:
        return RemoveSound();
    default:
        return {};
    }
}

} // namespace game_resources
