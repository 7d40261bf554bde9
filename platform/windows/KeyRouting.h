#pragma once

// Private to platform/: how key presses reach the windows of the layer, and the dialogs of the
// toolkit's own that take the keyboard from them for a while.

#include "platform/windows/Messages.h"

#include <QPointer>

class QKeyEvent;
class QWidget;

// Watches the application's input; done when the first window is created, since the layer may
// be used (classes registered) before the application exists.
void InstallInputHook();
// Delivers again the keys that arrived while a closed dialog's loop was ending.
void ReplayHeldKeys();

// Held while a dialog of the toolkit's own (a file dialog, a message box) runs its modal loop:
// like a modal dialog of ours it takes the keyboard from the windows below it, and idle steps
// wait until it closes. Once it has closed, the window that opened it (the dialog's parent, else
// the window active when the scope began) is made active again.
class ForeignModalScope {
public:
    explicit ForeignModalScope(QWidget* opener = nullptr);
    ForeignModalScope(const ForeignModalScope&) = delete;
    ForeignModalScope& operator=(const ForeignModalScope&) = delete;
    ~ForeignModalScope();

private:
    QPointer<QWidget> opener_;
};

// Builds the message a key press makes: the virtual-key code and the repeat bit. A layout that
// gives no Latin letter at a letter key (Russian, Greek, ...) leaves the key its US letter, by
// position. False for keys that have no virtual-key code.
bool KeyMessage(const QKeyEvent& event, MSG& message);
