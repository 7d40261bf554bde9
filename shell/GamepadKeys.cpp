/*
 * Translates controller buttons into the keys and button clicks that the game already handles.
 * Presses arrive in OnGamepadPress, which first checks which window is active, then clicks for
 * Start or sends a key to the focused window. OnIdle keeps the controllers' response mode in step
 * with the game's state.
 */
#include "shell/GamepadKeys.h"

#include "platform/windows/controls/Dialog.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/AppFrame.h"
#include "view/GameView.h"

namespace {

// The move each button makes; its key comes from the game's own table of keys.
WPARAM KeyOf(GamepadButton button) {
    switch (button) {
    case GamepadButton::Left:
        return PlayControl::KeyOf(BrickMove::Left);
    case GamepadButton::Right:
        return PlayControl::KeyOf(BrickMove::Right);
    case GamepadButton::Down:
        return PlayControl::KeyOf(BrickMove::Down);
    case GamepadButton::Up:
    case GamepadButton::X:
    case GamepadButton::Y:
        return PlayControl::KeyOf(BrickMove::Cycle);
    case GamepadButton::A:
        return PlayControl::KeyOf(BrickMove::Drop);
    // Zero means that the button has no key, and OnGamepadPress ignores it.
    default:
        return 0;
    }
}

} // namespace

GamepadKeys::GamepadKeys(AppFrame& gameFrame, const std::string& deviceFolder)
    : frame(gameFrame), pads(gameFrame.hwnd, *this, deviceFolder) {
    pads.SetRepeating(GamepadButton::Left, true);
    pads.SetRepeating(GamepadButton::Right, true);
    idleLoop = MessageLoop::Current();
    if (idleLoop != nullptr) {
        idleLoop->AddIdleStep(this);
    }
}

GamepadKeys::~GamepadKeys() {
    if (idleLoop != nullptr) {
        idleLoop->RemoveIdleStep(this);
    }
}

void GamepadKeys::OnGamepadPress(GamepadButton button, bool repeat) {
    HWND active = GetActiveWindow();
    if (active != frame.hwnd) {
        // The About box, the one window the frame opens: B leaves it as Esc does.
        if (button == GamepadButton::B) {
            MSG escape{};
            // The key is addressed to the focused control, as a typed one would be, or to the
            // dialog itself when nothing has the focus.
            escape.hwnd = GetFocus() != nullptr ? GetFocus() : active;
            escape.message = WM_KEYDOWN;
            escape.wParam = VK_ESCAPE;
            escape.lParam = 1;
            IsDialogMessageW(active, &escape);
        }
        return;
    }
    if (button == GamepadButton::Start) {
        PressStart();
        return;
    }
    const WPARAM key = KeyOf(button);
    if (key == 0) {
        return;
    }
    HWND focus = GetFocus();
    // The low word is a repeat count of one; the extra bit marks a held key, so the receiver can
    // tell it from a fresh press.
    const LPARAM flags = 1 | (repeat ? KEY_REPEAT_BIT : 0);
    SendMessageW(focus != nullptr ? focus : frame.hwnd, WM_KEYDOWN, key, flags);
}

void GamepadKeys::PressStart() {
    const MainFrame::Controls& controls = frame.Main().ControlHandles();
    // Must stop after one click: a click on Start shows the Pause button, and going on through the
    // list would pause the new game at once.
    for (HWND button : {controls.startButton, controls.pauseButton, controls.continueButton}) {
        if (IsWindowVisible(button) && IsWindowEnabled(button)) {
            SendMessageW(button, BM_CLICK, 0, 0);
            return;
        }
    }
}

bool GamepadKeys::OnIdle() {
    const PlayControl& play = frame.Main().View().Play();
    // A paused or stopped game does not need quick response, so it is switched off again at the
    // next idle step.
    pads.SetQuickResponse(play.IsRunning() && !play.IsPaused());
    return false;
}
