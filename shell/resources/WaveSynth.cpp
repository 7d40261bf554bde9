/*
 * Turns a list of notes into the bytes of a wave file. SynthesiseWave has AddNote sum the notes
 * into one buffer of doubles, with Partials giving the tone and DullNoise the rumble of a thud. It
 * then fades both ends of the buffer, writes the header and converts the doubles to 8- or 16-bit
 * samples. The noise starts from a fixed value, so equal input gives equal bytes.
 */
#include "shell/resources/WaveSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game_resources {

namespace {

constexpr double Tau = 2 * std::numbers::pi;
// Every note and the whole sound fade to silence over this long at their ends.
constexpr double Release = 0.02;
constexpr double EdgeFade = 0.004;

// Rises from 0 to 1 along half a cosine and holds 0 or 1 outside that range: 0.25 gives about
// 0.15, 0.5 gives 0.5. AddNote relies on the clamping for times outside its fades.
double SmoothStep(double t) {
    return t <= 0 ? 0 : t >= 1 ? 1 : 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

// The amplitudes of each timbre add up to 1 after scaling (1 + 0.25 + 0.08 = 1.33), so the result
// stays within -1 to 1. Bell multiplies the phase by 2.76 and 5.4, so a phase wrapped at Tau would
// make it jump.
double Partials(Timbre timbre, double phase) {
    switch (timbre) {
    case Timbre::Soft:
        return (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase)) / 1.33;
    case Timbre::Bell:
        return (std::sin(phase) + 0.45 * std::sin(2.0 * phase) + 0.25 * std::sin(2.76 * phase) +
                0.08 * std::sin(5.4 * phase)) /
               1.78;
    case Timbre::Thud:
        return std::sin(phase) * 0.85 + 0.15 * std::sin(2 * phase);
    }
    return 0;
}

// A fixed sequence of noise values, smoothed so that only the low rumble is left.
class DullNoise {
public:
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits become a value from -1 up to, but not including, 1.
        const double white =
            static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        smoothed += 0.08 * (white - smoothed);
        return smoothed * 3;
    }

private:
    std::uint32_t state = 0x2F6B1D3Au;
    double smoothed = 0;
};

void AddNote(std::vector<double>& mix, std::uint32_t rate, const Note& note) {
    // Dropping the fraction can start one frame before the note, where t is negative and
    // SmoothStep gives 0.
    const auto first = static_cast<std::size_t>(std::max(0.0, note.start * rate));
    const auto last =
        std::min(mix.size(), static_cast<std::size_t>((note.start + note.length) * rate));
    double phase = 0;
    DullNoise noise;
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i) / rate - note.start;
        const double progress = t / note.length;
        const double frequency =
            note.endFrequency > 0
                ? note.frequency * std::pow(note.endFrequency / note.frequency, progress)
                : note.frequency;
        // Summing the steps keeps the wave continuous while the pitch glides; a glide from 200 to
        // 50 is at 100 halfway.
        phase += Tau * frequency / rate;
        const double envelope = SmoothStep(t / note.attack) * std::exp(-t / note.decay) *
                                SmoothStep((note.length - t) / Release);
        double value = Partials(note.timbre, phase);
        if (note.timbre == Timbre::Thud) {
            value += noise.Next() * std::exp(-t / 0.025);
        }
        mix[i] += note.level * envelope * value;
    }
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

std::vector<std::uint8_t> SynthesiseWave(const WaveFormat& format, const std::vector<Note>& notes) {
    const std::uint16_t sampleBytes = format.bitsPerSample / 8;
    // Rounds down: 101 bytes of 16-bit sound hold 50 frames. A bitsPerSample below 8 would divide
    // by zero here.
    const std::size_t frames = format.dataBytes / sampleBytes;
    std::vector<double> mix(frames, 0.0);
    for (const Note& note : notes) {
        AddNote(mix, format.sampleRate, note);
    }
    const double edge = EdgeFade * format.sampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto fromEnd = static_cast<double>(frames - 1 - i);
        mix[i] *= SmoothStep(static_cast<double>(i) / edge) * SmoothStep(fromEnd / edge);
    }

    const std::uint32_t pad = format.dataBytes & 1;
    std::vector<std::uint8_t> out;
    out.reserve(44 + format.dataBytes + pad);
    PutTag(out, "RIFF");
    // The pad byte counts in this size but not in that of the data chunk: 101 data bytes give 36 +
    // 101 + 1 = 138 here and 101 there.
    PutU32(out, 36 + format.dataBytes + pad);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, format.sampleRate);
    PutU32(out, format.sampleRate * sampleBytes);
    PutU16(out, sampleBytes);
    PutU16(out, format.bitsPerSample);
    PutTag(out, "data");
    PutU32(out, format.dataBytes);
    for (const double sample : mix) {
        const double clipped = std::clamp(sample, -1.0, 1.0);
        if (sampleBytes == 1) {
            // 8-bit samples are unsigned around 128, so they run from 1 to 255; 16-bit ones are
            // signed around 0.
            out.push_back(static_cast<std::uint8_t>(128 + std::lround(clipped * 127)));
        } else {
            PutU16(out, static_cast<std::uint16_t>(
                            static_cast<std::int16_t>(std::lround(clipped * 32767))));
        }
    }
    // A 16-bit sound with an odd byte count would end in half a sample: keep it silent.
    out.resize(44 + format.dataBytes, sampleBytes == 1 ? 128 : 0);
    if (pad != 0) {
        out.push_back(0);
    }
    return out;
}

} // namespace game_resources
