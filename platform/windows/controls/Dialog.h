#pragma once

#include "platform/Types.h"
#include "platform/windows/controls/DialogTemplate.h"
#include "platform/windows/operations/WindowImpl.h"

// Dialogs built from templates. A dialog procedure returns TRUE for a message it handled; for
// WM_INITDIALOG, TRUE gives the focus to the first WS_TABSTOP control (an edit with its whole text
// selected, as Tab leaves it).

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Modal: the owner is disabled while the dialog runs its own loop, which keeps dispatching
// timers and posted messages; returns the EndDialog result, 0 for a dialog destroyed without
// being ended (on its own or with its owner), -1 if no dialog could be built.
// The dialog's position is relative to the owner's client area. Enter gives the default (or
// focused) push button's id, IDOK without one; Esc and the close button give IDCANCEL.
INT_PTR DialogBoxParamW(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                                DLGPROC procedure, LPARAM initParam);
// Modeless: a child dialog when the template has WS_CHILD, else a top-level owned by parent.
HWND CreateDialogParamW(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure,
                        LPARAM initParam);
// Ends a modal dialog once the current handler returns; a modeless one is destroyed by the
// caller with DestroyWindow.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog keys for a key message of a window inside the dialog: Tab and Shift+Tab move
// between WS_TABSTOP controls, Enter and Esc send their commands. TRUE when it took the key.
BOOL IsDialogMessageW(HWND dialog, MSG* message);

// A dialog as a class: ProcessMessage sees the dialog's messages before the dialog default.
class DialogImpl : public WindowImpl {
public:
    // Runs the dialog of that template modally; initParam arrives with WM_INITDIALOG.
    INT_PTR DoModal(HWND owner, int templateId, LPARAM initParam = 0);
    INT_PTR DoModal(HWND owner, const DialogTemplate& dialog, LPARAM initParam = 0);
    HWND CreateModeless(HWND parent, int templateId, LPARAM initParam = 0);
    BOOL EndDialog(INT_PTR result);
};
