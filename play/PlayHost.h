#pragma once

#include <cstdint>

// Everything play control needs from its surroundings. The game view implements it with the
// window system (timer id 1, Sleep, PlaySoundW, PostMessageW to its parent, SetFocus, the scene
// surfaces); tests and benchmarks implement it on a virtual clock.
class PlayHost {
public:
    virtual ~PlayHost() = default;

    // Starts the game timer with this period, replacing a running one; periods below 10 ms
    // tick every 10 ms.
    virtual void StartGameTimer(std::int32_t intervalMs) = 0;
    // Harmless when the timer is not running.
    virtual void StopGameTimer() = 0;
    // Blocks the thread: nothing else is handled meanwhile.
    virtual void Pause(std::int32_t ms) = 0;
    // With wait, returns when the sound has ended; every play cuts off one still playing.
    virtual void PlaySound(std::uint32_t id, bool wait) = 0;
    // Queues message with (code, value) for the parent window; handled after the current handler.
    virtual void PostNotify(std::uint32_t message, std::uintptr_t code, std::intptr_t value) = 0;
    virtual void TakeFocus() = 0;
    // Draws the well and, while the brick is visible, the falling brick into the scene surface.
    virtual void ComposeScene() = 0;
    // Puts the composed scene on the screen before returning, so it is seen during a pause.
    virtual void PresentScene() = 0;
    // Asks for the scene to be painted at the next paint.
    virtual void Invalidate() = 0;
    virtual void DrawNextBrick() = 0;
    // The preview surface's drawing context, sent with every new brick.
    virtual std::intptr_t PreviewContext() = 0;
    // Delivers the game timer's tick at once, re-entering PlayControl::OnTimer(1).
    virtual void SendTimerNow() = 0;
};
