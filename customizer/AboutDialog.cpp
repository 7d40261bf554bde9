/*
 * Runs a small modal box that centres itself over its owner when it starts and ends on OK or
 * Cancel.
 */
#include "customizer/AboutDialog.h"

#include "platform/windows/operations/WindowOperations.h"

LRESULT AboutDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    static constexpr MessageMapEntry<AboutDialog> Map[] = {
        OnMessage<AboutDialog>(WM_INITDIALOG, &AboutDialog::OnInitDialog),
        OnCommand<AboutDialog>(IDOK, &AboutDialog::OnClose),
        OnCommand<AboutDialog>(IDCANCEL, &AboutDialog::OnClose),
    };
    return DispatchMessageMap<AboutDialog>(*this, Map, message, wParam, lParam, handled);
}

LRESULT AboutDialog::OnInitDialog(UINT, WPARAM, LPARAM, bool&) {
    // Centred over the window that owns it.
    RECT owner{};
    RECT self{};
    if (GetWindowRect(GetParent(hwnd), &owner) && GetWindowRect(hwnd, &self)) {
        const int width = self.right - self.left;
        const int height = self.bottom - self.top;
        // An owner from 100 to 700 and a dialog 200 wide give 100 + (600 - 200) / 2 = 300; a wider
        // dialog overhangs both sides.
        const int x = owner.left + ((owner.right - owner.left) - width) / 2;
        const int y = owner.top + ((owner.bottom - owner.top) - height) / 2;
        MoveWindow(hwnd, x, y, width, height, FALSE);
    }
    return TRUE;
}

LRESULT AboutDialog::OnClose(UINT, WPARAM wParam, LPARAM, bool&) {
    // The low word holds the command id, so the modal call can tell IDOK from IDCANCEL.
    EndDialog(LOWORD(wParam));
    return 0;
}
