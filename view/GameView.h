#pragma once

#include "platform/windows/operations/WindowImpl.h"
#include "play/PlayHost.h"
#include "view/GameSurfaces.h"

#include <cstdint>
#include <memory>

class PlayControl;

// The window of the well. It owns the play control (and with it the Board and the play timer)
// and the drawing surfaces, and supplies play control's surroundings with the platform: the
// timer, pauses, sounds, notifications to the parent, focus and the scene on the screen. The
// 400 x 640 scene is always stretched to TargetSize, from the client area's top-left corner.
class GameView : public WindowImpl, private PlayHost {
public:
    static constexpr const char16_t* ClassName = u"Zobrel";
    static constexpr UINT_PTR GameTimer = 1;

    GameView(UINT notifyMessage, bool progressive);
    // Destroys the window if it still exists, then the Board, then the surfaces.
    ~GameView() override;

    // Registers the window class on first use; TargetSize becomes the rectangle's outer size.
    HWND CreateView(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id);
    // TargetSize becomes the rectangle's outer size; the size notification of a real change
    // of size then replaces it with the client size.
    void MoveView(const RECT& rect, bool repaint);
    // Shows the last composed scene at once, outside a paint.
    void PresentScene() override;

    bool SetRunning(bool running);
    bool SetPaused(bool paused);
    void SetShowGrid(bool show);
    void SetSoundOn(bool on);

    std::int32_t GetScore() const;
    SIZE GetTargetSize() const { return targetSize; }
    const PlayControl& Play() const { return *play; }
    PlayControl& Play() { return *play; }
    const GameSurfaces& Surfaces() const { return *surfaces; }

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnTimer(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    void StretchScene(HDC target) const;

    static const MessageMapEntry<GameView> MessageMap[];

    // Play control's surroundings.
    void StartGameTimer(std::int32_t intervalMs) override;
    void StopGameTimer() override;
    void Pause(std::int32_t milliseconds) override;
    void PlaySound(std::uint32_t id, bool wait) override;
    void PostNotify(std::uint32_t message, std::uintptr_t code, std::intptr_t value) override;
    void TakeFocus() override;
    void ComposeScene() override;
    void Invalidate() override;
    void DrawNextBrick() override;
    void SendTimerNow() override;
    std::intptr_t PreviewContext() override;

    std::unique_ptr<PlayControl> play;
    std::unique_ptr<GameSurfaces> surfaces;
    SIZE targetSize{GameSurfaces::SceneWidth, GameSurfaces::SceneHeight};
};
