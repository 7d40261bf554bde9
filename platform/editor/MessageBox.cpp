/*
 * Shows a modal box through QMessageBox, mapping the flags to an icon and reading a null text or
 * caption as empty.
 */
#include "platform/editor/MessageBox.h"

#include "platform/windows/core/routing/KeyRouting.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QApplication>
#include <QMessageBox>

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    QWidget* parent = QApplication::activeWindow();
    if (WindowObject* window = LiveWindow(owner); window != nullptr && window->widget) {
        parent = window->widget->window();
    }
    QMessageBox box(parent);
    const UINT icon = type & 0xF0;
    // The icon bits are compared as a whole: 0x30 contains bit 0x10, so a single-bit test would
    // take a warning for an error.
    box.setIcon(icon == MB_ICONERROR     ? QMessageBox::Critical
                : icon == MB_ICONWARNING ? QMessageBox::Warning
                                         : QMessageBox::Information);
    box.setWindowTitle(ToQString(caption != nullptr ? caption : u""));
    box.setText(ToQString(text != nullptr ? text : u""));
    box.setStandardButtons(QMessageBox::Ok);
    // Lives until the function returns, so it spans all of exec().
    const ForeignModalScope modal(parent);
    box.exec();
    return IDOK;
}
