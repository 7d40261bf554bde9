/*
 * Implements the BUTTON class on Qt's widgets: the style's type bits choose a group box, check
 * box, radio button or push button as the window is created. A click on the widget comes back as
 * BN_CLICKED to the parent, and messages to the window are turned into calls on the widget. Both
 * directions read the kind from the window's style each time, so the style and not the widget's
 * type decides how a button behaves.
 */
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

DWORD Kind(const WindowObject& window) {
    return window.style & BS_TYPEMASK;
}

bool IsCheckKind(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
           kind == BS_AUTORADIOBUTTON;
}

QWidget* CreateButton(WindowObject& window, QWidget* parentWidget) {
    const DWORD kind = Kind(window);
    const QString text = ToQString(window.text);
    if (kind == BS_GROUPBOX) {
        auto* box = new QGroupBox(text, parentWidget);
        // A group box only frames other controls, so clicks pass through it to whatever lies
        // beneath.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    QAbstractButton* button = nullptr;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        button = new QCheckBox(text, parentWidget);
    } else if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        button = new QRadioButton(text, parentWidget);
        // Qt would otherwise clear the other radio buttons under the same parent by itself,
        // whatever groups the program means them to form.
        button->setAutoExclusive(false);
    } else {
        auto* push = new QPushButton(text, parentWidget);
        push->setAutoDefault(false);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        button = push;
    }
    // Without WS_TABSTOP a click still gives the button the focus, but Tab passes it by.
    button->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    // The lambda keeps a reference to the window, which must therefore outlive the button; the
    // connection itself ends with the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [&window, button] {
        const DWORD clickedKind = Kind(window);
        if (clickedKind == BS_CHECKBOX || clickedKind == BS_RADIOBUTTON) {
            // Only the automatic kinds change their state on a click.
            const QSignalBlocker blocker(button);
            // Qt has toggled the button before it emits clicked, so toggling again restores the
            // old state: an unchecked box goes to checked and back, and the parent decides whether
            // to send BM_SETCHECK.
            button->setChecked(!button->isChecked());
        }
        NotifyParent(window, BN_CLICKED);
    });
    return button;
}

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* window = LiveWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    // Null for a group box, which is no QAbstractButton: the check and click messages then do
    // nothing, and only WM_SETTEXT treats it separately.
    auto* button = qobject_cast<QAbstractButton*>(window->widget.data());
    switch (message) {
    case BM_GETCHECK:
        return button != nullptr && IsCheckKind(Kind(*window)) && button->isChecked()
                   ? static_cast<LRESULT>(BST_CHECKED)
                   : static_cast<LRESULT>(BST_UNCHECKED);
    case BM_SETCHECK:
        if (button != nullptr && IsCheckKind(Kind(*window))) {
            button->setCheckable(true);
            // Any value but BST_CHECKED clears the button. setChecked does not emit clicked, so
            // the parent gets no BN_CLICKED for a change made by message.
            button->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    case BM_CLICK:
        if (button != nullptr) {
            // A press and a release at the centre take the same path as a real click, including
            // the clicked handler above.
            const QPointF centre = QRectF(button->rect()).center();
            const QPointF global = button->mapToGlobal(centre);
            QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(button, &press);
            // Handling the press may have destroyed the window and its widget, so the handle is
            // looked up again before the button is used.
            if (LiveWindow(hwnd) != nullptr) {
                QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(button, &release);
            }
        }
        return 0;
    case WM_SETTEXT: {
        // The default procedure has to run first, because the widget's caption is then taken from
        // window->text.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (button != nullptr) {
            button->setText(ToQString(window->text));
        } else if (auto* box = qobject_cast<QGroupBox*>(window->widget.data())) {
            box->setTitle(ToQString(window->text));
        }
        return result;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterButtonControl() {
    RegisterControlClass(u"BUTTON", ControlClass{CreateButton, ButtonProcedure});
}
