#include "shell/AboutDialog.h"

LRESULT AboutDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
    if (message == WM_INITDIALOG) {
        // TRUE lets the dialog put the focus on its first tab stop, the OK button.
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id >= IDOK && id <= IDNO) {
            EndDialog(id);
            return 0;
        }
    }
    handled = false;
    return 0;
}
