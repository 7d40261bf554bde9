/*
 * Keeps menu, toolbar and accelerator templates in one table of maps by id and turns key presses
 * into commands. The Register functions fill the table; the Find and Load functions hand out
 * pointers into it, null for an unknown id. What LoadAcceleratorsW returns is what
 * TranslateAcceleratorW takes.
 */
#include "platform/editor/FrameResources.h"

#include "platform/windows/operations/WindowOperations.h"

#include <map>

namespace {

struct FrameResourceTable {
    std::map<int, MenuTemplate> menus;
    std::map<int, ToolbarTemplate> toolbars;
    std::map<int, AcceleratorTable> accelerators;
};

FrameResourceTable& Table() {
    // Made at the first call, so a registration during static initialisation finds it ready.
    static FrameResourceTable table;
    return table;
}

template <typename Value> const Value* Find(const std::map<int, Value>& map, int id) {
    const auto found = map.find(id);
    return found != map.end() ? &found->second : nullptr;
}

bool Held(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

} // namespace

void RegisterMenuResource(int id, MenuTemplate menu) {
    // Replacing assigns into the same map node, so a pointer handed out earlier stays valid and
    // sees the new template.
    Table().menus.insert_or_assign(id, menu);
}

const MenuTemplate* FindMenuResource(int id) {
    return Find(Table().menus, id);
}

void RegisterToolbarResource(int id, ToolbarTemplate toolbar) {
    Table().toolbars.insert_or_assign(id, toolbar);
}

const ToolbarTemplate* FindToolbarResource(int id) {
    return Find(Table().toolbars, id);
}

void RegisterAcceleratorResource(int id, AcceleratorTable table) {
    Table().accelerators.insert_or_assign(id, table);
}

HACCEL LoadAcceleratorsW(HINSTANCE, int id) {
    return Find(Table().accelerators, id);
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* message) {
    if (table == nullptr || message == nullptr || message->message != WM_KEYDOWN ||
        !IsWindow(hwnd)) {
        return 0;
    }
    const bool control = Held(static_cast<int>(VK_CONTROL));
    const bool shift = Held(static_cast<int>(VK_SHIFT));
    const bool alt = Held(static_cast<int>(VK_MENU));
    for (const ACCEL& entry : *table) {
        // With Ctrl+Shift+S held, an entry for Ctrl+S differs in shift and is passed over.
        if ((entry.fVirt & FVIRTKEY) == 0 || entry.key != message->wParam ||
            ((entry.fVirt & FCONTROL) != 0) != control || ((entry.fVirt & FSHIFT) != 0) != shift ||
            ((entry.fVirt & FALT) != 0) != alt) {
            continue;
        }
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
