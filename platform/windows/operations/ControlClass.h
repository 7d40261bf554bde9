#pragma once

// Private to platform/: control classes, the window classes whose windows are Qt widgets.
// Other parts of the platform register their own (edit fields, scroll bars, toolbars ...).

#include "platform/windows/core/objects/WindowObject.h"

#include <QWidget>
#include <functional>
#include <string>

struct ControlClass {
    // Builds the control's widget under the parent widget (null for a top-level control). The
    // window's style, id and text are set; the widget's geometry is set afterwards.
    std::function<QWidget*(WindowObject& window, QWidget* parentWidget)> createWidget;
    // The control's own procedure; it passes what it does not handle to DefWindowProcW.
    WindowProcedure procedure;
};

// Names ignore ASCII case. Registering a name again replaces the class.
void RegisterControlClass(const std::u16string& name, ControlClass controlClass);
const ControlClass* FindControlClass(const std::u16string& name);

// Sends WM_COMMAND (id, code) with the control's handle to the control's parent.
void NotifyParent(WindowObject& control, WORD code);

QString ToQString(const std::u16string& text);
std::u16string FromQString(const QString& text);
