#include "shell/DesktopKeys.h"

#include "platform/windows/controls/Dialog.h"
#include "platform/windows/operations/WindowOperations.h"
#include "shell/AppFrame.h"

namespace {

bool Held(WPARAM key) {
    return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

// Clicks the first of the buttons that is shown and enabled, as the mouse would.
void ClickShown(std::initializer_list<HWND> buttons) {
    for (HWND button : buttons) {
        // A hidden or disabled button is passed over, so the key does nothing when no button
        // applies.
        if (IsWindowVisible(button) && IsWindowEnabled(button)) {
            SendMessageW(button, BM_CLICK, 0, 0);
            return;
        }
    }
}

} // namespace

bool DesktopKeys::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN || frame.hwnd == nullptr || GetActiveWindow() != frame.hwnd) {
        return false;
    }
    const bool control = Held(VK_CONTROL) && !Held(VK_MENU);
    const bool plain = !Held(VK_CONTROL) && !Held(VK_MENU);
    const bool repeat = (message.lParam & KEY_REPEAT_BIT) != 0;
    const MainFrame::Controls& controls = frame.Main().ControlHandles();
    if (message.wParam == VK_TAB && plain) {
        // From the frame itself, as from the main window, Tab goes to the first stop.
        MSG tab = message;
        if (message.hwnd == frame.hwnd) {
            tab.hwnd = frame.Main().hwnd;
        }
        return IsDialogMessageW(frame.Main().hwnd, &tab) != FALSE;
    }
    if (control && message.wParam == 'N') {
        if (!repeat) {
            ClickShown({controls.startButton});
        }
        return true;
    }
    if (control && message.wParam == 'Q') {
        if (!repeat) {
            // Posted: the frame goes once this key is done with.
            PostMessageW(frame.hwnd, WM_CLOSE, 0, 0);
        }
        return true;
    }
    if ((plain && message.wParam == 'P') || message.wParam == VK_PAUSE) {
        if (!repeat) {
            ClickShown({controls.pauseButton, controls.continueButton});
        }
        return true;
    }
    return false;
}
