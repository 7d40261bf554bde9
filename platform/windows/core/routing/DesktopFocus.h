#pragma once

// Private to platform/: the keyboard focus as the X server keeps it, under the toolkit's own
// bookkeeping, for the moment a dialog of the toolkit's hands the keyboard back. Elsewhere (on
// Wayland, offscreen) each call does nothing.

class QByteArray;
class QWidget;

// Gives the X server's keyboard focus to the window at once, without asking the window
// manager: a key typed next goes to it, where a dialog about to vanish would leave the focus
// nowhere until the window manager had chosen.
void GiveDesktopFocusTo(const QWidget& window);

// A key press or release from the X server that names a window of the program no longer shown
// (a dialog that has just gone), which the toolkit would drop unseen, is sent on to the window
// instead. True when the event was such a key and now names the window.
bool RedirectKeyOfHiddenWindow(const QByteArray& eventType, void* event, const QWidget& window);
