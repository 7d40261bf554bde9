/*
 * Creates the window layer's shared state on first use, folds class names for lookup and ends the
 * running event loops on quit.
 */
#include "platform/windows/core/state/WindowSystem.h"

#include <QEventLoop>
#include <QGuiApplication>

WindowSystem& WindowSystem::Instance() {
    static WindowSystem instance;
    return instance;
}

WindowSystem::WindowSystem() = default;

std::u16string WindowSystem::ClassKey(const std::u16string& name) {
    std::u16string key = name;
    for (auto& c : key) {
        // Only ASCII letters fold: "Edit" becomes "EDIT", other letters keep their case.
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return key;
}

void WindowSystem::RequestQuit(int code) {
    quitRequested = true;
    quitCode = code;
    // Nested loops are all told to exit, so those of open modal dialogs end too.
    for (QEventLoop* loop : loops) {
        loop->exit(code);
    }
}

Qt::KeyboardModifiers WindowSystem::HeldModifiers() const {
    return keyModifiers ? *keyModifiers : QGuiApplication::keyboardModifiers();
}
