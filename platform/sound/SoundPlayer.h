#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

// Plays one wave at a time on the machine's audio output. A play cuts off the sound before it.
// The audio device is opened when a sound starts; a little after the last one has ended it is
// closed and SDL's audio subsystem shut down, so an idle program has no audio thread (SDL's or
// its own) left to wake it.
class SoundPlayer {
public:
    struct Options {
        // false: behave as on a machine without any audio output.
        bool useAudioDevice = true;
        // How long the device stays open after a sound, so that sounds in quick succession
        // start without reopening it.
        std::chrono::milliseconds closeDelay{1500};
    };

    SoundPlayer();
    explicit SoundPlayer(Options options);
    ~SoundPlayer();

    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the RIFF wave; with wait, returns once it has played to its end. The wait lasts the
    // sound's length whether or not a device could be opened. Data that is not a playable wave
    // stops the current sound, plays nothing and returns false.
    bool Play(std::span<const std::uint8_t> riff, bool wait);
    void Stop();

    bool IsDeviceOpen() const;
    // Bytes handed to the device that it has not played yet.
    std::uint32_t QueuedBytes() const;

private:
    struct Device;
    std::unique_ptr<Device> device;
};
