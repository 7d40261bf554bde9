#pragma once

#include "play/PlayHost.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class PlayControl;

// A recording host on a virtual clock: pauses and waited sounds advance the clock by their
// length, and the game timer fires by that clock. Every call is recorded in order as a short
// text ("timer 1000", "timer off", "pause 200", "sound 135 wait", "sound 131", "post 12 3",
// "focus", "compose", "present", "invalidate", "preview", "send timer").
class FakeHost : public PlayHost {
public:
    static constexpr std::intptr_t PreviewHandle = 0x5eed;

    struct Notification {
        std::uintptr_t code;
        std::intptr_t value;
    };

    void Attach(PlayControl& control) { play = &control; }

    void StartGameTimer(std::int32_t intervalMs) override;
    void StopGameTimer() override;
    void Pause(std::int32_t ms) override;
    void PlaySound(std::uint32_t id, bool wait) override;
    void PostNotify(std::uint32_t message, std::uintptr_t code, std::intptr_t value) override;
    void TakeFocus() override;
    void ComposeScene() override;
    void PresentScene() override;
    void Invalidate() override;
    void DrawNextBrick() override;
    std::intptr_t PreviewContext() override;
    void SendTimerNow() override;

    // Moves the clock to the timer's next tick and delivers it; false when no timer runs.
    bool FireTimer();

    // Length in microseconds of the sound with this id as the game's wave resources hold it.
    static std::int64_t SoundLength(std::uint32_t id);

    // The recorded calls whose first word is one of kinds, in order; all of them when empty.
    std::vector<std::string> Calls(std::initializer_list<std::string> kinds = {}) const;
    void ClearCalls() { calls.clear(); }

    std::int64_t nowUs = 0;
    bool timerRunning = false;
    std::int64_t periodUs = 0;
    std::int64_t nextTickUs = 0;
    std::vector<Notification> notifications;
    std::vector<std::uint32_t> messages;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }

    PlayControl* play = nullptr;
    std::vector<std::string> calls;
};
