#pragma once

// Private to platform/: the state the window layer keeps for the user-interface thread.

#include "platform/windows/core/state/Messages.h"
#include "platform/windows/core/state/WindowTable.h"

#include <QMargins>
#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class MessageLoop;
class QEventLoop;
struct WindowClassInfo;
class WindowObject;

// Only state and what needs nothing but it: the windows, the input routing and the loops above
// keep their behaviour in files of their own.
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

    // While a key is handled, the modifiers held as it was pressed.
    std::optional<Qt::KeyboardModifiers> keyModifiers;
    // The idle steps are due, or were held back by a modal loop.
    bool idlePending = false;
    bool idleHeldBack = false;
    // The Send and paint frames of windows running now, and the windows destroyed meanwhile,
    // whose objects are deleted once the last frame has returned.
    int windowFrames = 0;
    std::vector<WindowObject*> awaitingDeletion;
    // Watches the application's input once the first window exists.
    std::unique_ptr<QObject> inputRouter;

    void RequestQuit(int code);
    static std::u16string ClassKey(const std::u16string& name);

private:
    WindowSystem();
};
