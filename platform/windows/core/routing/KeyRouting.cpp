#include "platform/windows/core/routing/KeyRouting.h"

#include "platform/windows/core/loop/IdleSteps.h"
#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/routing/DesktopFocus.h"
#include "platform/windows/core/state/WindowSystem.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QChar>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// While a key is handled, the modifiers held with it are the ones that count.
class KeyModifiersScope {
public:
    KeyModifiersScope(std::optional<Qt::KeyboardModifiers>& slot, Qt::KeyboardModifiers held)
        : slot(slot), saved(slot) {
        slot = held;
    }
    KeyModifiersScope(const KeyModifiersScope&) = delete;
    KeyModifiersScope& operator=(const KeyModifiersScope&) = delete;
    ~KeyModifiersScope() { slot = saved; }

private:
    std::optional<Qt::KeyboardModifiers>& slot;
    std::optional<Qt::KeyboardModifiers> saved;
};

// Watches the application's input: key presses go to the windows of the layer as their
// messages, through the loop's filters or the modal dialog's keys first.
class InputRouter : public QObject, public QAbstractNativeEventFilter {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Keys that came while a dialog was ending, in the order they came. While any are held,
    // later keys join them, so that none overtakes another.
    std::deque<std::unique_ptr<QEvent>> heldKeys;
    int holds = 0;
    // The window the last ending dialog gave the keyboard back to.
    QPointer<QWidget> keyboardReturnedTo;
    // The windows that opened the toolkit's dialogs now running, innermost last.
    std::vector<QPointer<QWidget>> toolkitDialogOpeners;

    bool Holding() const { return holds > 0 || !heldKeys.empty(); }
    // Once the loop has handled what is queued, delivers the held keys.
    void PostReplay();
    // The keyboard has reached the window a dialog of the toolkit's handed it to, or the dialog's
    // loop is over: keys held since the dialog began to end go on.
    void EndToolkitDialogEnding();

private:
    bool RouteKey(QObject* watched, QKeyEvent& event);
    void ActivateModalDialog(const QObject* activated);
    void ToolkitDialogEnding(QObject* closing, bool hidden);
    void Replay();

    bool replayPosted = false;
    // The held key being delivered now, which passes the hold.
    const QEvent* replayingKey = nullptr;
    // A key the toolkit delivers to a window goes on to that window's focus, the key's first
    // receiver among the widgets, even where no widget has the application's focus yet.
    const QEvent* keyOfWindow = nullptr;

    // From the moment a dialog of the toolkit's begins to close until the window after it has
    // the keyboard, keys wait, and those the X server still sends to the dialog go to that
    // window.
    std::unique_ptr<KeyHold> toolkitDialogHold;
    QPointer<QWidget> keyboardGoesTo;

    // The last key released: a press of the same key at the same moment is the desktop's
    // auto-repeat, which the toolkit does not always mark as such on X11.
    quint32 releasedScanCode = 0;
    quint64 releasedAt = 0;
};

// The window that has the keyboard, to which held keys go.
QWidget* KeyboardOwner(const QPointer<QWidget>& fallback) {
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return fallback.data();
}

// The key positions of the US layout's letters, by their X key codes (evdev codes + 8, the
// native scan codes of the toolkit on X11 and Wayland alike): three rows, each from its first
// code on.
struct LetterRow {
    quint32 firstCode;
    std::string_view letters;
};
constexpr std::array LetterRows{
    LetterRow{24, "QWERTYUIOP"},
    LetterRow{38, "ASDFGHJKL"},
    LetterRow{52, "ZXCVBNM"},
};

// A key whose layout gives a letter of another script than the Latin one (Cyrillic, Greek,
// Hebrew, ...) has the virtual-key code of its position, as on the window system; Latin
// layouts keep the letters they give, and a key outside the letter rows has none.
WPARAM LetterByPosition(const QKeyEvent& event) {
    const auto character = static_cast<char32_t>(event.key());
    if (character > QChar::LastValidCodePoint || !QChar::isLetter(character) ||
        QChar::script(character) == QChar::Script_Latin) {
        return 0;
    }
    for (const LetterRow& row : LetterRows) {
        const quint32 code = event.nativeScanCode();
        if (code >= row.firstCode && code < row.firstCode + row.letters.size()) {
            return static_cast<WPARAM>(row.letters[code - row.firstCode]);
        }
    }
    return 0;
}

// The toolkit's message box presses a button by its access key (alone, or with Alt as a shortcut)
// only once a short animation has run, and the keys typed meanwhile go to the box, which drops
// them: such a key is the button to press at once instead, as the key goes down. Null for any
// other key.
QAbstractButton* AccessKeyButton(QObject* watched, const QEvent& event) {
    if (event.type() == QEvent::Shortcut) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const bool inMessageBox =
            button != nullptr && qobject_cast<QMessageBox*>(button->window()) != nullptr;
        return inMessageBox && !static_cast<const QShortcutEvent&>(event).isAmbiguous() ? button
                                                                                        : nullptr;
    }
    auto* box = qobject_cast<QMessageBox*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(event);
    constexpr Qt::KeyboardModifiers Chords =
        Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    if (box == nullptr || (key.modifiers() & Chords) != 0) {
        return nullptr;
    }
    const auto buttons = box->buttons();
    const auto pressed =
        std::find_if(buttons.begin(), buttons.end(), [&key](const QAbstractButton* button) {
            const QKeySequence shortcut = button->shortcut();
            return !shortcut.isEmpty() && shortcut[0].key() == key.key();
        });
    return pressed != buttons.end() ? *pressed : nullptr;
}

} // namespace

void InstallInputHook() {
    auto& system = WindowSystem::Instance();
    if (system.inputRouter == nullptr && QCoreApplication::instance() != nullptr) {
        auto router = std::make_unique<InputRouter>();
        QCoreApplication::instance()->installEventFilter(router.get());
        QCoreApplication::instance()->installNativeEventFilter(router.get());
        system.inputRouter = std::move(router);
    }
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    auto& system = WindowSystem::Instance();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!watched->isWidgetType()) {
            keyOfWindow = event;
        } else {
            QWidget* focus = QApplication::focusWidget();
            const bool fromItsWindow = event == std::exchange(keyOfWindow, nullptr);
            const bool firstReceiver =
                watched == focus || fromItsWindow ||
                (focus == nullptr && static_cast<QWidget*>(watched)->isWindow());
            if (firstReceiver && event != replayingKey && Holding()) {
                heldKeys.emplace_back(event->clone());
                return true;
            }
            if (firstReceiver && RouteKey(watched, static_cast<QKeyEvent&>(*event))) {
                return true;
            }
            if (QAbstractButton* button = AccessKeyButton(watched, *event);
                button != nullptr && !toolkitDialogOpeners.empty()) {
                button->click();
                return true;
            }
        }
        break;
    case QEvent::WindowActivate:
        if (toolkitDialogHold != nullptr && watched == keyboardGoesTo) {
            EndToolkitDialogEnding();
        }
        ActivateModalDialog(watched);
        break;
    case QEvent::Shortcut:
        if (QAbstractButton* button = AccessKeyButton(watched, *event);
            button != nullptr && !toolkitDialogOpeners.empty()) {
            button->click();
            return true;
        }
        break;
    case QEvent::Close:
    case QEvent::Hide:
        ToolkitDialogEnding(watched, event->type() == QEvent::Hide);
        break;
    case QEvent::FocusIn:
        // A widget of the toolkit's own took the keyboard: the window that lost it before did
        // not lose it to the next window of ours.
        if (watched->isWidgetType() && WindowOfWidget(watched) == nullptr) {
            system.focusLeaving = nullptr;
        }
        break;
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        releasedScanCode = key.nativeScanCode();
        releasedAt = key.timestamp();
        [[fallthrough]];
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType() && WindowOfWidget(watched) != nullptr) {
            NoteActivity();
        }
        break;
    default:
        break;
    }
    return false;
}

bool InputRouter::RouteKey(QObject* watched, QKeyEvent& event) {
    auto& system = WindowSystem::Instance();
    // Keys of a window the layer does not own (a file dialog, a message box) reach it untouched.
    WindowObject* target = WindowOfWidget(watched);
    MSG message;
    if (target == nullptr || !KeyMessage(event, message)) {
        return false;
    }
    message.hwnd = target->handle;
    if (event.timestamp() != 0 && event.timestamp() == releasedAt &&
        event.nativeScanCode() == releasedScanCode) {
        message.lParam |= KEY_REPEAT_BIT;
    }
    NoteActivity();
    const KeyModifiersScope held(system.keyModifiers, event.modifiers());
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    if (system.InModalLoop()) {
        // The innermost modal dialog has the keyboard: a key for a window below it is dropped.
        HWND dialog = system.modalDialogs.back();
        const WindowObject* window = target;
        while (window != nullptr && window->handle != dialog) {
            window = LiveWindow(window->parent);
        }
        if (dialog == nullptr && QApplication::activeModalWidget() == nullptr) {
            // The toolkit's dialog has closed but its loop has not yet returned: the key waits
            // for the loop below it, as typed-ahead input does: the scope replays it as it ends.
            heldKeys.emplace_back(event.clone());
            return true;
        }
        if (dialog == nullptr || window == nullptr) {
            return true;
        }
        // Ended, the dialog is only waiting for its loop to return: the key is for the window
        // that gets the keyboard back, which the dialog's end replays it to.
        if (window->dialogEnded) {
            heldKeys.emplace_back(event.clone());
            return true;
        }
        // The walk stopped at the dialog itself.
        if (window->keyFilter && window->keyFilter(message)) {
            return true;
        }
    } else if (MessageLoop* loop = MessageLoop::Current();
               loop != nullptr && loop->RunFilters(message)) {
        return true;
    }
    if (LiveWindow(message.hwnd) == nullptr) {
        return true;
    }
    const bool swallow = target->painted;
    target->Send(WM_KEYDOWN, message.wParam, message.lParam);
    if (message.wParam == VK_F1 && LiveWindow(message.hwnd) != nullptr) {
        // The help request goes to the focused window; the default passes it up.
        target->Send(WM_HELP, 0, 0);
    }
    // A key whose handling moved the keyboard (a dialog it ran, a window it closed) is done with.
    // Passed on, it would travel up from the widget that had the focus to its window, and with
    // no focus left that window would take it as a fresh press and handle it a second time.
    if (QApplication::focusWidget() != focusBefore) {
        return true;
    }
    return swallow;
}

// A window below a modal dialog that the desktop activates, as it does for a click on it, hands
// the activation on to the dialog: the keyboard belongs to the dialog until it ends.
void InputRouter::ActivateModalDialog(const QObject* activated) {
    auto& system = WindowSystem::Instance();
    if (!system.InModalLoop() || !activated->isWidgetType() ||
        !static_cast<const QWidget*>(activated)->isWindow() ||
        WindowOfWidget(activated) == nullptr) {
        return;
    }
    QWidget* dialog = nullptr;
    if (HWND innermost = system.modalDialogs.back(); innermost != nullptr) {
        const WindowObject* window = LiveWindow(innermost);
        dialog =
            window != nullptr && window->widget != nullptr ? window->widget->window() : nullptr;
    } else {
        dialog = QApplication::activeModalWidget();
    }
    if (dialog == nullptr || dialog == activated || !dialog->isVisible()) {
        return;
    }
    // After the desktop has finished activating the window it chose.
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            dialog->raise();
            dialog->activateWindow();
        },
        Qt::QueuedConnection);
}

bool InputRouter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (keyboardGoesTo != nullptr) {
        RedirectKeyOfHiddenWindow(eventType, message, *keyboardGoesTo);
    }
    return false;
}

// A dialog of the toolkit's about to close (or hidden without closing) hands the keyboard on
// while it is still on the screen: to the toolkit's dialog below it, else to the window that
// opened the outermost. Once the dialog has gone from the screen, the X server would leave the
// focus nowhere until the window manager chose the next window, and the toolkit drops the keys
// it still sends to the hidden dialog; both would lose keys typed meanwhile.
void InputRouter::ToolkitDialogEnding(QObject* closing, bool hidden) {
    const auto& system = WindowSystem::Instance();
    if (toolkitDialogOpeners.empty() || !system.InModalLoop() ||
        system.modalDialogs.back() != nullptr || !closing->isWidgetType()) {
        return;
    }
    auto* dialog = static_cast<QWidget*>(closing);
    if (!dialog->isWindow() || !dialog->isModal() || WindowOfWidget(dialog) != nullptr ||
        (!hidden && !dialog->isVisible()) || (hidden && toolkitDialogHold != nullptr)) {
        return;
    }
    QWidget* next = nullptr;
    for (QWidget* below = dialog->parentWidget(); below != nullptr && next == nullptr;
         below = below->window()->parentWidget()) {
        if (below->window()->isModal() && below->window()->isVisible()) {
            next = below->window();
        }
    }
    if (next == nullptr) {
        next = toolkitDialogOpeners.back();
    }
    if (next == nullptr || !next->isVisible()) {
        return;
    }
    if (toolkitDialogHold == nullptr) {
        toolkitDialogHold = std::make_unique<KeyHold>();
    }
    keyboardGoesTo = next;
    keyboardReturnedTo = next;
    GiveDesktopFocusTo(*next);
    if (!hidden) {
        // A dialog that refuses to close keeps the keyboard.
        QMetaObject::invokeMethod(
            this,
            [this, refusing = QPointer<QWidget>(dialog)] {
                if (refusing != nullptr && refusing->isVisible() && toolkitDialogHold != nullptr) {
                    EndToolkitDialogEnding();
                    refusing->activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
}

void InputRouter::EndToolkitDialogEnding() {
    keyboardGoesTo = nullptr;
    toolkitDialogHold.reset();
}

void InputRouter::PostReplay() {
    if (!replayPosted) {
        replayPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { Replay(); }, Qt::QueuedConnection);
    }
}

void InputRouter::Replay() {
    replayPosted = false;
    // A key held again as it is delivered waits for the next replay.
    for (std::size_t count = heldKeys.size(); count > 0 && holds == 0 && !heldKeys.empty();
         --count) {
        const std::unique_ptr<QEvent> key = std::move(heldKeys.front());
        heldKeys.pop_front();
        QWidget* receiver = KeyboardOwner(keyboardReturnedTo);
        if (receiver == nullptr) {
            continue;
        }
        const QEvent* outer = replayingKey;
        replayingKey = key.get();
        QCoreApplication::sendEvent(receiver, key.get());
        replayingKey = outer;
    }
}

KeyHold::KeyHold() {
    InstallInputHook();
    if (auto* router = static_cast<InputRouter*>(WindowSystem::Instance().inputRouter.get())) {
        ++router->holds;
    }
}

KeyHold::~KeyHold() {
    auto* router = static_cast<InputRouter*>(WindowSystem::Instance().inputRouter.get());
    if (router != nullptr && --router->holds == 0 && !router->heldKeys.empty()) {
        router->PostReplay();
    }
}

void ReturnKeyboardTo(QWidget* window) {
    constexpr int LongestWaitMilliseconds = 300;
    auto* router = static_cast<InputRouter*>(WindowSystem::Instance().inputRouter.get());
    if (router != nullptr) {
        router->keyboardReturnedTo = window;
    }
    if (window == nullptr || !window->isVisible() || !window->isEnabled() ||
        QApplication::activeWindow() == window) {
        return;
    }
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    // The desktop hands the keyboard over in its own time; a desktop that will not is not
    // waited for long.
    while (QApplication::activeWindow() != window && !waited.hasExpired(LongestWaitMilliseconds)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Keys already on their way to the dialog are taken in before it goes.
    QCoreApplication::processEvents();
}

ForeignModalScope::ForeignModalScope(QWidget* opener)
    : openerWindow(opener != nullptr ? opener->window() : QApplication::activeWindow()) {
    auto& system = WindowSystem::Instance();
    system.modalDialogs.push_back(nullptr);
    InstallInputHook();
    if (auto* router = static_cast<InputRouter*>(system.inputRouter.get())) {
        router->toolkitDialogOpeners.emplace_back(openerWindow);
    }
}

ForeignModalScope::~ForeignModalScope() {
    const KeyHold hold;
    auto& system = WindowSystem::Instance();
    const auto last = std::find(system.modalDialogs.rbegin(), system.modalDialogs.rend(), nullptr);
    if (last != system.modalDialogs.rend()) {
        system.modalDialogs.erase(std::next(last).base());
    }
    // The desktop does not reliably hand the keyboard back by itself: a window manager that
    // moves the focus to the dialog's parent as a nested question closes may find that parent
    // already gone, and leave the focus nowhere. A dialog of the toolkit's still open below
    // keeps it.
    if (QApplication::activeModalWidget() == nullptr) {
        ReturnKeyboardTo(openerWindow);
    }
    if (auto* router = static_cast<InputRouter*>(system.inputRouter.get())) {
        router->toolkitDialogOpeners.pop_back();
        router->EndToolkitDialogEnding();
    }
    ResumeIdle();
}

bool KeyMessage(const QKeyEvent& event, MSG& message) {
    const int key = event.key();
    WPARAM code = 0;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        code = static_cast<WPARAM>(key);
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        code = VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
    } else {
        switch (key) {
        case Qt::Key_Left:
            code = VK_LEFT;
            break;
        case Qt::Key_Right:
            code = VK_RIGHT;
            break;
        case Qt::Key_Up:
            code = VK_UP;
            break;
        case Qt::Key_Down:
            code = VK_DOWN;
            break;
        case Qt::Key_Space:
            code = VK_SPACE;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            code = VK_RETURN;
            break;
        case Qt::Key_Escape:
            code = VK_ESCAPE;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            code = VK_TAB;
            break;
        case Qt::Key_Backspace:
            code = VK_BACK;
            break;
        case Qt::Key_Delete:
            code = VK_DELETE;
            break;
        case Qt::Key_Insert:
            code = VK_INSERT;
            break;
        case Qt::Key_Home:
            code = VK_HOME;
            break;
        case Qt::Key_End:
            code = VK_END;
            break;
        case Qt::Key_PageUp:
            code = VK_PRIOR;
            break;
        case Qt::Key_PageDown:
            code = VK_NEXT;
            break;
        case Qt::Key_Shift:
            code = VK_SHIFT;
            break;
        case Qt::Key_Control:
            code = VK_CONTROL;
            break;
        case Qt::Key_Alt:
            code = VK_MENU;
            break;
        case Qt::Key_Pause:
            code = VK_PAUSE;
            break;
        default:
            code = LetterByPosition(event);
            if (code == 0) {
                return false;
            }
            break;
        }
    }
    message.message = WM_KEYDOWN;
    message.wParam = code;
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.nativeScanCode() & 0xFF) << 16);
    if (event.isAutoRepeat()) {
        lParam |= KEY_REPEAT_BIT;
    }
    message.lParam = lParam;
    message.time = static_cast<DWORD>(event.timestamp());
    return true;
}
