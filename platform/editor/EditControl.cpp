#include "platform/editor/EditControl.h"

#include "platform/editor/EditorControls.h"
#include "platform/windows/operations/ControlClass.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <memory>

namespace {

// The most a field takes unless told otherwise.
constexpr int DefaultLimit = 30000;

// The field keeps the window's text in step with what the user types, and reports focus
// changes to the parent as notifications. Like the desktop's single-line edit, it takes only
// the first line of what is pasted or dropped, and no more than its limit.
class EditField : public QLineEdit {
public:
    EditField(WindowObject& window, QWidget* parent) : QLineEdit(parent), owner(window.handle) {
        setMaxLength(DefaultLimit);
        setText(ToQString(window.text));
        setFrame((window.style & WS_BORDER) != 0);
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (WindowObject* self = Window(); self != nullptr) {
                self->text = FromQString(text);
                NotifyParent(*self, EN_CHANGE);
            }
        });
    }

    // Inserts at the cursor, over the selection, the first line of the text, as much of it as
    // the limit leaves room for; beeps when some of it does not fit.
    void InsertLine(QString text) {
        if (const qsizetype lineBreak =
                text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
            lineBreak >= 0) {
            text.truncate(lineBreak);
        }
        const qsizetype room = maxLength() - (this->text().size() - selectedText().size());
        if (text.size() > room) {
            qsizetype kept = std::max<qsizetype>(room, 0);
            // Half of a character never stays behind.
            if (kept > 0 && text.at(kept - 1).isHighSurrogate()) {
                --kept;
            }
            text.truncate(kept);
            MessageBeep(MB_OK);
        }
        if (!text.isEmpty() || hasSelectedText()) {
            insert(text);
        }
    }
    void Paste() {
        if (!isReadOnly()) {
            InsertLine(QGuiApplication::clipboard()->text());
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            Paste();
            event->accept();
            return;
        }
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        // A character refused because the field is full.
        if (!event->text().isEmpty() && event->text().at(0).isPrint() && text() == before &&
            before.size() >= maxLength()) {
            MessageBeep(MB_OK);
        }
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString before = text();
        QLineEdit::inputMethodEvent(event);
        if (!event->commitString().isEmpty() && text() == before && before.size() >= maxLength()) {
            MessageBeep(MB_OK);
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        const std::unique_ptr<QMenu> menu(createStandardContextMenu());
        if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, this, [this] { Paste(); });
        }
        menu->exec(event->globalPos());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The desktop's selection, pasted with the middle button.
        if (event->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
            deselect();
            InsertLine(QGuiApplication::clipboard()->text(QClipboard::Selection));
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        if (isReadOnly() || !event->mimeData()->hasText()) {
            event->ignore();
            return;
        }
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        InsertLine(event->mimeData()->text());
        event->acceptProposedAction();
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (WindowObject* self = Window(); self != nullptr) {
            NotifyParent(*self, EN_SETFOCUS);
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        // The menu bar takes the keyboard as its menus open by keyboard: the selection stays, as
        // it does for a menu opened by the mouse, for the Edit commands to act on.
        if (event->reason() == Qt::MenuBarFocusReason) {
            QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
            QLineEdit::focusOutEvent(&popup);
        } else {
            QLineEdit::focusOutEvent(event);
        }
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

EditField* FieldOf(HWND hwnd) {
    WindowObject* window = LiveWindow(hwnd);
    return window != nullptr ? dynamic_cast<EditField*>(window->widget.data()) : nullptr;
}

LRESULT EditProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EditField* field = FieldOf(hwnd);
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
        field->Paste();
        return 0;
    case EM_LIMITTEXT:
        field->setMaxLength(wParam == 0 ? DefaultLimit
                                        : static_cast<int>(std::min<WPARAM>(wParam, DefaultLimit)));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL;
    case EM_SETSEL: {
        const int length = static_cast<int>(field->text().size());
        const int start = std::clamp(static_cast<int>(wParam), 0, length);
        const int end = lParam < 0 ? length : std::clamp(static_cast<int>(lParam), 0, length);
        field->setSelection(start, end - start);
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        if (WindowObject* window = LiveWindow(hwnd); window != nullptr) {
            const QString text = ToQString(window->text);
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
