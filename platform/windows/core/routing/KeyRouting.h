#pragma once

// Private to platform/: how key presses reach the windows of the layer, and the dialogs of the
// toolkit's own that take the keyboard from them for a while.

#include "platform/windows/core/state/Messages.h"

#include <QPointer>

class QKeyEvent;
class QWidget;

// Watches the application's input; done when the first window is created, since the layer may
// be used (classes registered) before the application exists.
void InstallInputHook();
// From its start to its end, the keys that come are held; once the last hold has ended they
// reach the widget that has the keyboard then, in the order they came, before any key after
// them. A modal dialog holds them as it ends, so that none is lost while the keyboard moves.
class KeyHold {
public:
    KeyHold();
    KeyHold(const KeyHold&) = delete;
    KeyHold& operator=(const KeyHold&) = delete;
    ~KeyHold();
};

// Makes the window active and waits a moment until the desktop has given it the keyboard. An
// ending dialog calls it while still on the screen, with keys held: a key typed meanwhile goes to
// the dialog and waits, where it would go to no window once the dialog had gone.
void ReturnKeyboardTo(QWidget* window);

// Held while a dialog of the toolkit's own (a file dialog, a message box) runs its modal loop:
// like a modal dialog of ours it takes the keyboard from the windows below it, and idle steps
// wait until it closes. Once it has closed, the window that opened it (the dialog's parent, else
// the window active when the scope began) is made active again, with keys held until then.
class ForeignModalScope {
public:
    explicit ForeignModalScope(QWidget* opener = nullptr);
    ForeignModalScope(const ForeignModalScope&) = delete;
    ForeignModalScope& operator=(const ForeignModalScope&) = delete;
    ~ForeignModalScope();

private:
    QPointer<QWidget> openerWindow;
};

// Builds the message a key press makes: the virtual-key code and the repeat bit. A layout that
// gives no Latin letter at a letter key (Russian, Greek, ...) leaves the key its US letter, by
// position. False for keys that have no virtual-key code.
bool KeyMessage(const QKeyEvent& event, MSG& message);
