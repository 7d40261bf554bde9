/*
 * Keeps the registry of control classes, reports control events to parent windows and converts
 * text between the layer and Qt. Registering and finding fold names with the same ClassKey, so
 * they agree on case.
 */
#include "platform/windows/operations/ControlClass.h"

#include "platform/windows/core/loop/IdleSteps.h"
#include "platform/windows/core/state/WindowSystem.h"
#include "platform/windows/operations/WindowOperations.h"

#include <map>

namespace {

std::map<std::u16string, ControlClass>& ControlClasses() {
    static std::map<std::u16string, ControlClass> classes;
    return classes;
}

} // namespace

void RegisterControlClass(const std::u16string& name, ControlClass controlClass) {
    ControlClasses()[WindowSystem::ClassKey(name)] = std::move(controlClass);
}

const ControlClass* FindControlClass(const std::u16string& name) {
    const auto& classes = ControlClasses();
    const auto found = classes.find(WindowSystem::ClassKey(name));
    // Points into the map: registering other names leaves it valid, and registering this name
    // again changes the class it points to.
    return found != classes.end() ? &found->second : nullptr;
}

void NotifyParent(WindowObject& control, WORD code) {
    if (control.parent == nullptr || control.destroyed) {
        return;
    }
    NoteActivity();
    // Only the low 16 bits of the id fit beside the code, so an id of -1 arrives as 65535.
    SendMessageW(control.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
                 reinterpret_cast<LPARAM>(control.handle));
}

QString ToQString(const std::u16string& text) {
    QString result = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // "a\r\nb" becomes "a\nb"; FromQString does not put the carriage returns back.
    result.remove(QChar(u'\r'));
    return result;
}

std::u16string FromQString(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
