/*
 * Stands in for the game's host by logging calls as text and keeping time in microseconds without
 * real waiting. Pauses and waited sounds push the clock forward, and FireTimer moves it to the
 * next tick and calls the attached PlayControl, which may call back into this host. A control must
 * be attached before a tick is delivered.
 */
#include "tests/play/FakeHost.h"

#include "play/PlayControl.h"

#include <algorithm>

void FakeHost::StartGameTimer(std::int32_t intervalMs) {
    Record("timer " + std::to_string(intervalMs));
    timerRunning = true;
    // Intervals below 10 ms are raised to 10 ms, so an interval of 1 gives a period of 10000 us.
    periodUs = std::max<std::int64_t>(intervalMs, 10) * 1000;
    nextTickUs = nowUs + periodUs;
}

void FakeHost::StopGameTimer() {
    Record("timer off");
    timerRunning = false;
}

void FakeHost::Pause(std::int32_t ms) {
    Record("pause " + std::to_string(ms));
    nowUs += static_cast<std::int64_t>(ms) * 1000;
}

void FakeHost::PlaySound(std::uint32_t id, bool wait) {
    Record("sound " + std::to_string(id) + (wait ? " wait" : ""));
    if (wait) {
        nowUs += SoundLength(id);
    }
}

void FakeHost::PostNotify(std::uint32_t message, std::uintptr_t code, std::intptr_t value) {
    Record("post " + std::to_string(code) + " " + std::to_string(value));
    // Kept in step with notifications: the same index in both lists belongs to the same post.
    messages.push_back(message);
    notifications.push_back({code, value});
}

void FakeHost::TakeFocus() {
    Record("focus");
}

void FakeHost::ComposeScene() {
    Record("compose");
}

void FakeHost::PresentScene() {
    Record("present");
}

void FakeHost::Invalidate() {
    Record("invalidate");
}

void FakeHost::DrawNextBrick() {
    Record("preview");
}

std::intptr_t FakeHost::PreviewContext() {
    return PreviewHandle;
}

// Calls the control directly, inside whatever call it is making now. Neither the clock nor the
// next tick changes, and it works with the timer stopped.
void FakeHost::SendTimerNow() {
    Record("send timer");
    play->OnTimer(PlayControl::GameTimerId);
}

bool FakeHost::FireTimer() {
    if (!timerRunning) {
        return false;
    }
    // A tick that came due while the thread was blocked is delivered as soon as it is free.
    nowUs = std::max(nowUs, nextTickUs);
    // Set before the tick is delivered, so that a timer restart inside OnTimer has the last word.
    // Ticks missed while blocked merge into one: due at 5 s but free at 7.3 s with a 1 s period,
    // it fires at 7.3 s and next at 8.3 s.
    nextTickUs = nowUs + periodUs;
    play->OnTimer(PlayControl::GameTimerId);
    return true;
}

std::int64_t FakeHost::SoundLength(std::uint32_t id) {
    struct Wave {
        std::uint32_t id;
        std::int64_t dataBytes;
        std::int64_t bytesPerSecond; // sample rate times bytes per sample
    };
    static constexpr Wave waves[] = {
        {131, 37243, 11025}, {132, 24185, 22050}, {133, 64156, 22050},
        {134, 63309, 22050}, {135, 9594, 22050},  {136, 11941, 22050},
    };
    for (const Wave& wave : waves) {
        if (wave.id == id) {
            // Multiplying first keeps the microseconds: sound 135 gives 9594 * 1000000 / 22050 =
            // 435102. An id not in the table has length 0, so waiting for it does not move the
            // clock.
            return wave.dataBytes * 1000000 / wave.bytesPerSecond;
        }
    }
    return 0;
}

std::vector<std::string> FakeHost::Calls(std::initializer_list<std::string> kinds) const {
    std::vector<std::string> chosen;
    for (const std::string& call : calls) {
        // The kind is the text before the first space, or the whole call without one. "timer off"
        // is thus of kind "timer", but "send timer" is of kind "send".
        const std::string kind = call.substr(0, call.find(' '));
        if (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
            chosen.push_back(call);
        }
    }
    return chosen;
}
