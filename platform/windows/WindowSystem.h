#pragma once

// Private to platform/: the state the window layer keeps for the user-interface thread.

#include "platform/windows/Messages.h"
#include "platform/windows/WindowObject.h"
#include "platform/windows/WindowTable.h"

#include <QEvent>
#include <QEventLoop>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class MessageLoop;

class WindowSystem : public QObject {
    Q_OBJECT
public:
    static WindowSystem& Instance();

    std::map<std::u16string, std::shared_ptr<WindowClassInfo>> classes; // by upper-case name
    WindowTable windows;
    std::unordered_map<const QObject*, WindowObject*> widgets;

    MessageLoop* messageLoop = nullptr;
    // What a message goes to when neither the window's handler nor its procedures answer it:
    // the operations built on this core set it as they create the first window.
    WNDPROC defaultProcedure = nullptr;
    // The loops running now, the innermost last; modal dialogs push theirs.
    std::vector<QEventLoop*> loops;
    // The modal dialogs open now, the innermost last; null for a dialog of the toolkit's own.
    std::vector<HWND> modalDialogs;
    bool InModalLoop() const { return !modalDialogs.empty(); }
    bool quitRequested = false;
    int quitCode = 0;
    // The window that lost the keyboard last, until the next one of ours takes it.
    HWND focusLeaving = nullptr;
    // The frame the desktop draws around top-level windows, once a shown window told it.
    QMargins frameMargins;
    // The modifier keys held as the key being handled now was pressed, else as the last input
    // event came: what the desktop reports now may already be later than the key.
    Qt::KeyboardModifiers HeldModifiers() const;

    // A message came from the queue or from input: the idle handlers run once it has emptied.
    void NoteActivity();
    void RequestQuit(int code);
    // Runs the idle handlers that were held back while a modal loop ran.
    void ResumeIdle();
    // Delivers again the keys that arrived while a closed dialog's loop was ending.
    void ReplayHeldKeys();

    static std::u16string ClassKey(const std::u16string& name);
    // Watches the application's input; done when the first window is created, since the
    // layer may be used (classes registered) before the application exists.
    void InstallInputHook();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowSystem();
    void RunIdle();
    bool RouteKey(QObject* watched, QKeyEvent& event);

    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> heldKeys_;
    std::optional<Qt::KeyboardModifiers> keyModifiers_;
    bool idlePending_ = false;
    bool idleHeldBack_ = false;
    bool inputHooked_ = false;
};

// Held while a dialog of the toolkit's own (a file dialog, a message box) runs its modal loop:
// like a modal dialog of ours it takes the keyboard from the windows below it, and idle steps
// wait until it closes. Once it has closed, the window that opened it (the dialog's parent, else
// the window active when the scope began) is made active again.
class ForeignModalScope {
public:
    explicit ForeignModalScope(QWidget* opener = nullptr);
    ForeignModalScope(const ForeignModalScope&) = delete;
    ForeignModalScope& operator=(const ForeignModalScope&) = delete;
    ~ForeignModalScope();

private:
    QPointer<QWidget> opener_;
};

// Builds the message a key press makes: the virtual-key code and the repeat bit. False for keys
// that have no virtual-key code.
bool KeyMessage(const QKeyEvent& event, MSG& message);
