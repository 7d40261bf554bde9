// Feeds arbitrary bytes to the wave parser: whatever it accepts must describe samples that lie
// inside the input and hold whole frames of a supported format.
#include "platform/sound/WaveSound.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto wave = ParseWave(bytes);
    if (!wave) {
        return 0;
    }
    const bool inside =
        wave->samples.empty() || (wave->samples.data() >= data &&
                                  wave->samples.data() + wave->samples.size() <= data + size);
    const bool format = (wave->bitsPerSample == 8 || wave->bitsPerSample == 16) &&
                        (wave->channels == 1 || wave->channels == 2) && wave->sampleRate > 0;
    const std::size_t frameBytes = wave->channels * (wave->bitsPerSample / 8u);
    if (!inside || !format || wave->samples.size() % frameBytes != 0 ||
        wave->FrameCount() * frameBytes != wave->samples.size()) {
        std::abort();
    }
    return 0;
}
