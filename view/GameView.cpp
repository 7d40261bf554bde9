/*
 * Runs the well's window: messages reach handlers that pass keys and timer ticks to play control,
 * which calls back through the PlayHost overrides for its timer, sounds, focus and drawing.
 * Showing a change takes two steps: ComposeScene updates the off-screen scene, then Invalidate or
 * PresentScene marks the changed part, and WM_PAINT stretches the scene to targetSize. The
 * surfaces get their contexts in WM_CREATE and lose them in WM_DESTROY.
 */
#include "view/GameView.h"

#include "platform/drawing/Drawing.h"
#include "platform/sound/Sound.h"
#include "platform/windows/core/objects/ClassRegistration.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"

namespace {

// Going through 16 bits keeps the sign: a low word of 0xFFFF gives -1, not 65535.
std::int32_t SignedLow(LPARAM value) {
    return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(value)));
}

std::int32_t SignedHigh(LPARAM value) {
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(value)));
}

} // namespace

const MessageMapEntry<GameView> GameView::MessageMap[] = {
    OnMessage<GameView>(WM_PAINT, &GameView::OnPaint),
    OnMessage<GameView>(WM_ERASEBKGND, &GameView::OnEraseBackground),
    OnMessage<GameView>(WM_KEYDOWN, &GameView::OnKeyDown),
    OnMessage<GameView>(WM_TIMER, &GameView::OnTimer),
    OnMessage<GameView>(WM_SIZE, &GameView::OnSize),
    OnMessage<GameView>(WM_CREATE, &GameView::OnCreate),
    OnMessage<GameView>(WM_DESTROY, &GameView::OnDestroy),
};

// The surfaces keep a reference to play control's Board, so `play` must stay declared before
// `surfaces` in the class.
GameView::GameView(UINT notifyMessage, bool progressive)
    : play(
          std::make_unique<PlayControl>(static_cast<PlayHost&>(*this), notifyMessage, progressive)),
      surfaces(std::make_unique<GameSurfaces>(play->GetBoard())) {}

GameView::~GameView() {
    // DestroyWindow sends WM_DESTROY before it returns, and OnDestroy uses both members, so this
    // has to precede the resets.
    if (IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
    play.reset();
    surfaces.reset();
}

HWND GameView::CreateView(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, UINT id) {
    EnsureWindowClass(ClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    // Set before Create, because OnCreate runs inside it and stores its own value.
    targetSize = {rect.right - rect.left, rect.bottom - rect.top};
    return Create(ClassName, parent, rect, ClassName, style, exStyle, id);
}

void GameView::MoveView(const RECT& rect, bool repaint) {
    // Set first, so that a WM_SIZE sent from within MoveWindow has the last word.
    targetSize = {rect.right - rect.left, rect.bottom - rect.top};
    MoveWindow(hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               repaint ? TRUE : FALSE);
}

void GameView::PresentScene() {
    // UpdateWindow sends WM_PAINT only when something is invalid, so an unchanged scene adds no
    // repaint.
    Invalidate();
    UpdateWindow(hwnd);
}

void GameView::StretchScene(HDC target) const {
    // Drops surplus rows and columns when shrinking; the default mode would AND them into their
    // neighbours and darken the picture.
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, targetSize.cx, targetSize.cy, surfaces->SceneContext(), 0, 0,
               GameSurfaces::SceneWidth, GameSurfaces::SceneHeight, SRCCOPY);
}

bool GameView::SetRunning(bool running) {
    return play->SetRunning(running);
}

bool GameView::SetPaused(bool paused) {
    return play->SetPaused(paused);
}

void GameView::SetShowGrid(bool show) {
    play->SetShowGrid(show);
}

void GameView::SetSoundOn(bool on) {
    play->SetSoundOn(on);
}

std::int32_t GameView::GetScore() const {
    return play->GetBoard().GetRemovedTotal();
}

LRESULT GameView::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return DispatchMessageMap<GameView>(*this, MessageMap, message, wParam, lParam, handled);
}

LRESULT GameView::OnCreate(UINT, WPARAM, LPARAM lParam, bool& handled) {
    // The sounds are looked up once, in the order of their slots; playing finds them again.
    for (std::uint32_t id : play->GetSoundIds()) {
        HasWaveResource(static_cast<WORD>(id));
    }
    // Every bitmap has the screen's pixels, so a memory context serves as the reference: the
    // window's own context would make its backing image now, at the size it has before the
    // frame's layout, where the first paint makes it at the size it is shown at.
    const ContextHandle screen(IsWindow(hwnd) ? CreateCompatibleDC(nullptr) : nullptr);
    // A null context makes this create nothing.
    surfaces->CreateSurfaces(screen.Get(), play->GetFlags());
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    targetSize = {create->cx, create->cy};
    play->OnCreate();
    handled = false;
    return 0;
}

LRESULT GameView::OnSize(UINT, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Minimising reports a size of 0 x 0, which must not replace the last usable one.
    if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
        targetSize = {SignedLow(lParam), SignedHigh(lParam)};
    }
    handled = false;
    return 0;
}

LRESULT GameView::OnPaint(UINT, WPARAM, LPARAM, bool&) {
    PAINTSTRUCT paint;
    // The context is clipped to the invalid region, so stretching the whole scene changes only
    // those pixels, with the same rounding in every paint.
    HDC context = BeginPaint(hwnd, &paint);
    StretchScene(context);
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT GameView::OnEraseBackground(UINT, WPARAM, LPARAM, bool&) {
    // The scene covers the window; erasing first would only make it flicker.
    return 1;
}

LRESULT GameView::OnKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
    handled = play->OnKeyDown(wParam);
    return 0;
}

LRESULT GameView::OnTimer(UINT, WPARAM wParam, LPARAM, bool&) {
    play->OnTimer(wParam);
    return 0;
}

LRESULT GameView::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    surfaces->ReleaseSurfaces();
    play->OnDestroy();
    handled = false;
    return 0;
}

void GameView::StartGameTimer(std::int32_t intervalMs) {
    // Setting the same id again replaces the running timer. A negative interval becomes 0, since
    // the cast would turn -1 into some 49 days.
    SetTimer(hwnd, GameTimer, static_cast<UINT>(intervalMs < 0 ? 0 : intervalMs), nullptr);
}

void GameView::StopGameTimer() {
    // A WM_TIMER already in the queue can still arrive after this.
    KillTimer(hwnd, GameTimer);
}

void GameView::Pause(std::int32_t milliseconds) {
    // Blocks the window's thread. Without the clamp, -1 would become INFINITE and never return.
    Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds));
}

void GameView::PlaySound(std::uint32_t id, bool wait) {
    PlaySoundW(static_cast<WORD>(id), nullptr, wait ? SND_RESOURCE : SND_RESOURCE | SND_ASYNC);
}

void GameView::PostNotify(std::uint32_t message, std::uintptr_t code, std::intptr_t value) {
    // Posted, not sent: the parent handles it later, so whatever the value refers to must still
    // exist then.
    PostMessageW(GetParent(hwnd), message, code, value);
}

void GameView::TakeFocus() {
    SetFocus(hwnd);
}

void GameView::ComposeScene() {
    surfaces->ComposeScene(play->GetFlags());
}

void GameView::Invalidate() {
    // Taking the area also resets it, so it has to be invalidated here or the change would stay
    // unshown.
    const RECT scene = surfaces->TakeUnshownArea();
    if (scene.right <= scene.left || scene.bottom <= scene.top) {
        return;
    }
    // The window's pixels that show the changed part of the scene, and one more on each side:
    // rounding to device pixels may move a stretched row or column by one.
    auto outward = [](LONG edge, LONG target, LONG sceneSize, bool up) {
        // 64 bits keep the product from overflowing before the division.
        const auto scaled = static_cast<std::int64_t>(edge) * target;
        return static_cast<LONG>(up ? (scaled + sceneSize - 1) / sceneSize + 1
                                    : scaled / sceneSize - 1);
    };
    // With a target width of 333, scene columns 40 to 80 map to 33.3 and 66.6, giving 32 and 68.
    // An edge at 0 gives -1, which is clipped to the client area.
    const RECT area{
        outward(scene.left, targetSize.cx, GameSurfaces::SceneWidth, false),
        outward(scene.top, targetSize.cy, GameSurfaces::SceneHeight, false),
        outward(scene.right, targetSize.cx, GameSurfaces::SceneWidth, true),
        outward(scene.bottom, targetSize.cy, GameSurfaces::SceneHeight, true),
    };
    // TRUE asks for an erase, which OnEraseBackground answers without painting.
    InvalidateRect(hwnd, &area, TRUE);
}

void GameView::DrawNextBrick() {
    surfaces->DrawNextBrick();
}

void GameView::SendTimerNow() {
    // Sent, so OnTimer has finished when this returns, just as for a real tick.
    SendMessageW(hwnd, WM_TIMER, GameTimer, 0);
}

// The handle travels as an integer, the form PostNotify carries; 0 until the preview is made.
std::intptr_t GameView::PreviewContext() {
    return reinterpret_cast<std::intptr_t>(surfaces->PreviewContext());
}
