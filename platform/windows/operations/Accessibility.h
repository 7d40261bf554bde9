#pragma once

#include "platform/Types.h"

// What assistive technologies (screen readers, magnifiers) read for the windows.
//
// Top-level windows read as frames, or as dialogs when built from a dialog template, by their
// titles. Controls read by their captions; a control that shows none of its own (an edit field)
// takes the text of the label just before it among its siblings, ampersands removed. A window
// that the program paints itself reads as a drawing once the program names it.

// An empty or null text removes the name the program gave, and an edit field then takes its
// label's text again.
BOOL SetWindowAccessibleName(HWND hwnd, LPCWSTR name);
BOOL SetWindowAccessibleDescription(HWND hwnd, LPCWSTR description);
// Has screen readers speak the text at once, on behalf of the window, without moving the
// focus. FALSE where the platform's accessibility bridge has no announcements (Qt before 6.8):
// the caller then tells it another way.
BOOL AnnounceAccessibleText(HWND hwnd, LPCWSTR text);

class QString;
class QWidget;
class WindowObject;

// Private to platform/. Lets assistive technologies see the window (done once, for the first
// window), and names the edit fields beside it by their labels.
void ExposeCreatedWindow(WindowObject& window);
// A label's text has changed: the field after it takes the new text.
void RelabelFieldsOf(WindowObject& parent);
// Every change of a name is announced to the screen reader, so an unchanged name is not set again.
void SetAccessibleNameIfChanged(QWidget& widget, const QString& name);
