#include "platform/sound/SoundPlayer.h"

#include "platform/SdlLibrary.h"
#include "platform/sound/SdlAudioLibrary.h"
#include "platform/sound/WaveSound.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Small enough that a sound starts at once, large enough not to underrun on a busy desktop.
constexpr Uint16 DeviceBufferSamples = 512;
constexpr int PreferredRate = 44100;

struct AudioStreamDeleter {
    const SdlAudioLibrary* sdl;
    void operator()(SDL_AudioStream* stream) const { sdl->freeAudioStream(stream); }
};
using AudioStream = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

std::vector<std::uint8_t> ConvertForDevice(const SdlAudioLibrary& sdl, const WaveSound& wave,
                                           const SDL_AudioSpec& deviceFormat) {
    const SDL_AudioFormat format = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    AudioStream stream{sdl.newAudioStream(format, static_cast<Uint8>(wave.channels),
                                          static_cast<int>(wave.sampleRate), deviceFormat.format,
                                          deviceFormat.channels, deviceFormat.freq),
                       AudioStreamDeleter{&sdl}};
    if (!stream || wave.samples.empty()) {
        return {};
    }
    if (sdl.audioStreamPut(stream.get(), wave.samples.data(),
                           static_cast<int>(wave.samples.size())) != 0 ||
        sdl.audioStreamFlush(stream.get()) != 0) {
        return {};
    }
    std::vector<std::uint8_t> converted(
        static_cast<std::size_t>(sdl.audioStreamAvailable(stream.get())));
    const int got =
        sdl.audioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size()));
    converted.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return converted;
}

} // namespace

struct SoundPlayer::Device {
    explicit Device(Options chosen) : options(chosen) {}

    ~Device() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (closer.joinable()) {
            closer.join();
        }
        CloseDevice();
        StopAudio();
    }

    // Called with the mutex held. The audio subsystem runs only from a play until the last
    // sound has ended: some of SDL's drivers keep a thread that wakes the process while it runs
    // (ALSA watches for devices ten times a second), even with no device open. A driver that
    // cannot be initialised is not tried again.
    bool StartAudio() {
        if (audioReady) {
            return true;
        }
        if (!options.useAudioDevice || audioFailed) {
            return false;
        }
        sdl = SdlAudioLibrary::Get();
        if (sdl == nullptr) {
            audioFailed = true;
            return false;
        }
        if (!StartSdlSubsystem(*sdl, SDL_INIT_AUDIO)) {
            audioFailed = true;
            return false;
        }
        audioReady = true;
        StartCloser();
        return true;
    }

    // Only the audio subsystem: the rest of SDL may serve other parts of the program.
    void StopAudio() {
        if (audioReady) {
            StopSdlSubsystem(*sdl, SDL_INIT_AUDIO);
            audioReady = false;
        }
    }

    // Called with the mutex held. A device that cannot be opened is tried again at the next
    // play, so an output that appears later is used.
    bool OpenDevice() {
        if (id != 0) {
            return true;
        }
        if (!StartAudio()) {
            return false;
        }
        SDL_AudioSpec desired{};
        desired.freq = PreferredRate;
        desired.format = AUDIO_S16SYS;
        desired.channels = 1;
        desired.samples = DeviceBufferSamples;
        id = sdl->openAudioDevice(nullptr, 0, &desired, &deviceFormat,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                      SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        return id != 0;
    }

    void CloseDevice() {
        if (id != 0) {
            sdl->closeAudioDevice(id);
            id = 0;
        }
    }

    // Called with the mutex held. The thread runs while the audio subsystem does, so an idle
    // program has no thread of its own either.
    void StartCloser() {
        if (closerRunning) {
            return;
        }
        // A closer that has stopped running only has to return; it needs the mutex no more.
        if (closer.joinable()) {
            closer.join();
        }
        closerRunning = true;
        closer = std::thread([this] { CloseWhenIdle(); });
    }

    void CloseWhenIdle() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            const Clock::time_point closeAt = endsAt + options.closeDelay;
            if (Clock::now() >= closeAt) {
                CloseDevice();
                StopAudio();
                break;
            }
            changed.wait_until(lock, closeAt);
        }
        closerRunning = false;
    }

    Options options;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::thread closer;
    bool closerRunning = false;
    bool stopping = false;
    bool audioReady = false;
    bool audioFailed = false;
    // Set once the audio library is loaded; every device call goes through it.
    const SdlAudioLibrary* sdl = nullptr;
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec deviceFormat{};
    Clock::time_point endsAt{};
};

SoundPlayer::SoundPlayer() : SoundPlayer(Options{}) {}

SoundPlayer::SoundPlayer(Options options) : device(std::make_unique<Device>(options)) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(std::span<const std::uint8_t> riff, bool wait) {
    const std::optional<WaveSound> wave = ParseWave(riff);
    Clock::time_point endsAt;
    {
        std::lock_guard lock(device->mutex);
        if (device->id != 0) {
            device->sdl->clearQueuedAudio(device->id);
        }
        if (!wave) {
            device->endsAt = Clock::now();
            device->changed.notify_all();
            return false;
        }
        if (device->OpenDevice()) {
            const SdlAudioLibrary& sdl = *device->sdl;
            const std::vector<std::uint8_t> pcm =
                ConvertForDevice(sdl, *wave, device->deviceFormat);
            if (!pcm.empty()) {
                sdl.queueAudio(device->id, pcm.data(), static_cast<Uint32>(pcm.size()));
            }
            sdl.pauseAudioDevice(device->id, 0);
        }
        endsAt = Clock::now() + wave->Duration();
        device->endsAt = endsAt;
    }
    device->changed.notify_all();
    if (wait) {
        std::this_thread::sleep_until(endsAt);
    }
    return true;
}

void SoundPlayer::Stop() {
    {
        std::lock_guard lock(device->mutex);
        if (device->id != 0) {
            device->sdl->clearQueuedAudio(device->id);
        }
        device->endsAt = Clock::now();
    }
    device->changed.notify_all();
}

bool SoundPlayer::IsDeviceOpen() const {
    std::lock_guard lock(device->mutex);
    return device->id != 0;
}

std::uint32_t SoundPlayer::QueuedBytes() const {
    std::lock_guard lock(device->mutex);
    return device->id != 0 ? device->sdl->getQueuedAudioSize(device->id) : 0;
}
