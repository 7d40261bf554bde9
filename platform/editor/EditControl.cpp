/*
 * Backs the EDIT class with a QLineEdit and carries text both ways between the field and its
 * window. Typing updates the window's text and then notifies the parent; WM_SETTEXT updates the
 * window first and the field after it. Each side finds the other through the window handle at the
 * time of use.
 */
#include "platform/editor/EditControl.h"

#include "platform/editor/EditorControls.h"
#include "platform/windows/ControlClass.h"
#include "platform/windows/WindowOperations.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

// The field keeps the window's text in step with what the user types, and reports focus
// changes to the parent as notifications.
class EditField : public QLineEdit {
public:
    EditField(WindowObject& window, QWidget* parent) : QLineEdit(parent), owner(window.handle) {
        // Set before the signal is connected, so the initial text sends no EN_CHANGE.
        setText(ToQString(window.text));
        setFrame((window.style & WS_BORDER) != 0);
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (WindowObject* self = Window(); self != nullptr) {
                // Stored before the notification, so a parent that reads the text while handling
                // EN_CHANGE gets the new one.
                self->text = FromQString(text);
                NotifyParent(*self, EN_CHANGE);
            }
        });
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (WindowObject* self = Window(); self != nullptr) {
            NotifyParent(*self, EN_SETFOCUS);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (WindowObject* self = Window(); self != nullptr) {
            NotifyParent(*self, EN_KILLFOCUS);
        }
    }

private:
    WindowObject* Window() const { return LiveWindow(owner); }

    // Kept as a handle and looked up at each event, so an event arriving after the window is gone
    // is ignored.
    HWND owner;
};

// Null when the window is no longer live or its widget is not a line edit; EditProcedure then
// falls back to default handling.
QLineEdit* FieldOf(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? qobject_cast<QLineEdit*>(window->widget.data()) : nullptr;
}

LRESULT EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QLineEdit* field = FieldOf(hwnd);
    if (field == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_CUT:
        field->cut();
        return 0;
    case WM_COPY:
        field->copy();
        return 0;
    case WM_PASTE:
        field->paste();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL;
    case EM_SETSEL: {
        const int length = static_cast<int>(field->text().size());
        const int start = std::clamp(static_cast<int>(wParam), 0, length);
        // A negative end means the end of the text. With 5 characters, (0, -1) selects all 5, and
        // (2, 9) is clamped to 2..5, a selection of 3.
        const int end = lParam < 0 ? length : std::clamp(static_cast<int>(lParam), 0, length);
        field->setSelection(start, end - start);
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (WindowObject* window = LiveWindow(hwnd); window != nullptr) {
            const QString text = ToQString(window->text);
            // Setting the field fires textChanged, which writes the window's text back and sends
            // EN_CHANGE. Equal text is skipped, which avoids that and leaves the cursor and
            // selection alone.
            if (field->text() != text) {
                field->setText(text);
            }
        }
        return result;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterEditControlClass() {
    ControlClass edit;
    edit.createWidget = [](WindowObject& window, QWidget* parentWidget) -> QWidget* {
        // The parent widget owns the field.
        return new EditField(window, parentWidget);
    };
    edit.procedure = EditProcedure;
    RegisterControlClass(u"EDIT", std::move(edit));
}
