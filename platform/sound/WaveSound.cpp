/*
 * Checks a RIFF wave held in memory and describes its PCM samples without copying them. ParseWave
 * walks the chunks, takes the layout from "fmt " and the samples from the first "data" chunk after
 * it, and only then tests that the layout is playable. FrameCount and Duration derive their values
 * from those fields. The result views the caller's bytes, so they must outlive it.
 */
#include "platform/sound/WaveSound.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint32_t HighestSampleRate = 384000;

// The caller makes sure that four bytes exist at the position. The bytes 44 AC 00 00 (hex) give
// 44100.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

} // namespace

std::uint32_t WaveSound::FrameCount() const {
    // A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes. A default
    // WaveSound has none, hence the zero test before dividing.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bitsPerSample / 8);
    return frameBytes == 0 ? 0 : static_cast<std::uint32_t>(samples.size() / frameBytes);
}

std::chrono::microseconds WaveSound::Duration() const {
    if (sampleRate == 0) {
        return std::chrono::microseconds{0};
    }
    // Multiplying first, in 64 bits, keeps the fraction of a second: 22050 frames at 44100 Hz give
    // 500000 microseconds.
    return std::chrono::microseconds{static_cast<std::int64_t>(FrameCount()) * 1'000'000 /
                                     sampleRate};
}

std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t RiffHeader = 12;
    constexpr std::size_t ChunkHeader = 8;
    if (bytes.size() < RiffHeader || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size may claim more or less than there is; the chunks end where either ends.
    const std::size_t riffEnd =
        std::min<std::size_t>(bytes.size(), 8 + std::size_t{ReadU32(bytes, 4)});

    WaveSound wave;
    bool haveFormat = false;
    std::size_t at = RiffHeader;
    while (at + ChunkHeader <= riffEnd) {
        const std::size_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + ChunkHeader;
        const std::size_t available = riffEnd - body;
        if (HasTag(bytes, at, "fmt ")) {
            if (size < 16 || available < 16) {
                return std::nullopt;
            }
            if (ReadU16(bytes, body) != PcmFormat) {
                return std::nullopt;
            }
            wave.channels = ReadU16(bytes, body + 2);
            wave.sampleRate = ReadU32(bytes, body + 4);
            wave.bitsPerSample = ReadU16(bytes, body + 14);
            haveFormat = true;
        } else if (HasTag(bytes, at, "data")) {
            if (!haveFormat) {
                return std::nullopt;
            }
            wave.samples = bytes.subspan(body, std::min(size, available));
            break;
        }
        // Leaving here keeps the next position within riffEnd. A shorter chunk of 5 bytes moves on
        // by 6.
        if (size >= available) {
            break;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }

    const bool knownLayout = (wave.channels == 1 || wave.channels == 2) &&
                             (wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
    // A null pointer means that no data chunk was found; an empty data chunk still points into the
    // bytes and passes, with zero frames.
    if (!haveFormat || !knownLayout || wave.sampleRate == 0 ||
        wave.sampleRate > HighestSampleRate || wave.samples.data() == nullptr) {
        return std::nullopt;
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(wave.channels) * (wave.bitsPerSample / 8);
    // With 4-byte frames, 10 bytes of samples are cut to 8.
    wave.samples = wave.samples.first(wave.samples.size() - wave.samples.size() % frameBytes);
    return wave;
}
