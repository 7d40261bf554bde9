/*
 * Connects the layer's windows to Qt's accessibility support. A factory, installed when the first
 * window is exposed, gives generic windows a role that fits their use. Fields without a caption
 * are named from the label before them, and a widget property remembers that borrowed name so that
 * it can be told from one the program set. Creating a window, or clearing a program's name, runs
 * the labelling again over the siblings, while descriptions and announcements go straight to Qt.
 */
#include "platform/windows/operations/Accessibility.h"

#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/objects/WindowWidget.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/ControlClass.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace {

// The name a field took from its label, kept so that a later label text replaces it while a
// name the program gave stays.
constexpr const char* LabelNameProperty = "zobrelLabelName";

// Matches this very widget, not an ancestor. A destroyed window may still be in the map, as its
// object can outlive it until running frames return, so it counts as not found.
const WindowObject* WindowOfExactWidget(const QObject* widget) {
    const auto& widgets = WindowSystem::Instance().widgets;
    const auto found = widgets.find(widget);
    return found != widgets.end() && !found->second->destroyed ? found->second : nullptr;
}

// The layer's generic windows. Qt reads every plain widget as a filler; ours are the program's
// frames, dialogs and drawings.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        const QWidget* own = widget();
        if (own->isWindow()) {
            const WindowObject* window = WindowOfExactWidget(own);
            return window != nullptr && window->isDialog ? QAccessible::Dialog
                                                         : QAccessible::Window;
        }
        // Without a name the widget reads as a plain client area; naming it turns it into a
        // drawing, so the role can change during its life.
        return own->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::Canvas;
    }
};

QAccessibleInterface* WindowInterfaceFactory(const QString& className, QObject* object) {
    // Null lets Qt go on to its other factories, so controls that are real Qt widgets keep their
    // own interfaces.
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(WindowWidget::staticMetaObject.className())) {
        return nullptr;
    }
    // The accessibility cache owns what a factory makes.
    return new WindowAccessible(static_cast<QWidget*>(object));
}

// A static control showing an icon or bitmap has no readable caption, so it names no field.
bool IsTextLabel(const WindowObject& window) {
    if (WindowSystem::ClassKey(window.className) != WindowSystem::ClassKey(u"STATIC")) {
        return false;
    }
    const DWORD kind = window.style & SS_TYPEMASK;
    return kind != SS_ICON && kind != SS_BITMAP;
}

// Controls that show no caption of their own.
bool TakesLabelName(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// "&&" stands for one ampersand; a single one marks the next letter as the access key.
QString WithoutAccessKeys(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // "Fish && &Chips" becomes "Fish & Chips": the pair adds one ampersand and skips the
            // second, the single one is dropped and its letter follows in the next round. A lone
            // ampersand at the end is dropped too.
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                plain += u'&';
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

} // namespace

void SetAccessibleNameIfChanged(QWidget& widget, const QString& name) {
    if (widget.accessibleName() != name) {
        widget.setAccessibleName(name);
    }
}

void ExposeCreatedWindow(WindowObject& window) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowInterfaceFactory);
        return true;
    }();
    static_cast<void>(installed);
    // The new window may be a field or the label before one, so all of the parent's fields are
    // gone through. It is reached only if the parent's children already list it.
    if (WindowObject* parent = LiveWindow(window.parent); parent != nullptr) {
        RelabelFieldsOf(*parent);
    }
}

// Walks the children in order, remembering the live one just before. With a label "&Name:"
// followed by an edit field, the field is named "Name:"; with a button between them it gets no
// name.
void RelabelFieldsOf(WindowObject& parent) {
    const WindowObject* before = nullptr;
    for (HWND child : parent.children) {
        const WindowObject* window = LiveWindow(child);
        if (window == nullptr) {
            continue;
        }
        QWidget* widget = window->widget.data();
        if (widget != nullptr && TakesLabelName(widget)) {
            const QString taken = widget->property(LabelNameProperty).toString();
            // Only an empty name or the one taken earlier may be replaced. If the field took
            // "Name:" and the program then set "Surname", the two differ and "Surname" stays.
            if (widget->accessibleName().isEmpty() || widget->accessibleName() == taken) {
                const QString name = before != nullptr && IsTextLabel(*before)
                                         ? WithoutAccessKeys(ToQString(before->text))
                                         : QString();
                // An empty name is stored as well, so a field that no longer follows a label loses
                // the old label's text.
                widget->setProperty(LabelNameProperty, name);
                SetAccessibleNameIfChanged(*widget, name);
            }
        }
        before = window;
    }
}

BOOL SetWindowAccessibleName(HWND hwnd, LPCWSTR name) {
    WindowObject* window = LiveWindow(hwnd);
    QWidget* widget = window != nullptr ? window->widget.data() : nullptr;
    if (widget == nullptr) {
        return FALSE;
    }
    const QString text = name != nullptr ? ToQString(name) : QString();
    // Forgets the borrowed name, so that a program's name equal to the label's text still counts
    // as the program's and survives a later change of the label.
    widget->setProperty(LabelNameProperty, QVariant());
    SetAccessibleNameIfChanged(*widget, text);
    // The name is empty by now, which lets the labelling fill it again. A window without a live
    // parent simply stays unnamed.
    if (text.isEmpty()) {
        if (WindowObject* parent = LiveWindow(window->parent); parent != nullptr) {
            RelabelFieldsOf(*parent);
        }
    }
    return TRUE;
}

BOOL SetWindowAccessibleDescription(HWND hwnd, LPCWSTR description) {
    WindowObject* window = LiveWindow(hwnd);
    QWidget* widget = window != nullptr ? window->widget.data() : nullptr;
    if (widget == nullptr) {
        return FALSE;
    }
    const QString text = description != nullptr ? ToQString(description) : QString();
    if (widget->accessibleDescription() != text) {
        widget->setAccessibleDescription(text);
    }
    return TRUE;
}

BOOL AnnounceAccessibleText(HWND hwnd, LPCWSTR text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    WindowObject* window = LiveWindow(hwnd);
    QWidget* widget = window != nullptr ? window->widget.data() : nullptr;
    if (widget == nullptr || text == nullptr || *text == u'\0') {
        return FALSE;
    }
    // The event can live on the stack, since Qt is done with it when updateAccessibility returns.
    QAccessibleAnnouncementEvent announcement(widget, ToQString(text));
    QAccessible::updateAccessibility(&announcement);
    return TRUE;
#else
    static_cast<void>(hwnd);
    static_cast<void>(text);
    return FALSE;
#endif
}
