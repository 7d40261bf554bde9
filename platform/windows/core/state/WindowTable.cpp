/*
 * Hands out window handles that pack a slot index and a generation into one pointer-sized value,
 * and resolves them again. Add raises the slot's generation, Find accepts a handle only while that
 * generation matches, and Remove empties the slot for reuse.
 */
#include "platform/windows/core/state/WindowTable.h"

#include <limits>

namespace {

constexpr unsigned IndexBits = 24;
// The low 24 bits are the index: slot 5 in generation 2 gives the handle 0x02000005.
constexpr std::uintptr_t IndexMask = (std::uintptr_t{1} << IndexBits) - 1;
constexpr std::uintptr_t LastGeneration = std::numeric_limits<std::uintptr_t>::max() >> IndexBits;

std::uintptr_t ValueOf(HWND handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

HWND WindowTable::Add(WindowObject& window) {
    std::size_t index = 0;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else if (windowSlots.size() <= IndexMask) {
        index = windowSlots.size();
        windowSlots.emplace_back();
    } else {
        return nullptr;
    }
    Slot& slot = windowSlots[index];
    // Generations start at one, so that no handle is null.
    ++slot.generation;
    slot.window = &window;
    return reinterpret_cast<HWND>((slot.generation << IndexBits) | index);
}

WindowObject* WindowTable::Find(HWND handle) const {
    const std::uintptr_t value = ValueOf(handle);
    const std::size_t index = value & IndexMask;
    if (handle == nullptr || index >= windowSlots.size()) {
        return nullptr;
    }
    const Slot& slot = windowSlots[index];
    // A removed window's slot keeps its generation until the next Add, so the null test is what
    // rejects its handle in between.
    return slot.window != nullptr && slot.generation == value >> IndexBits ? slot.window : nullptr;
}

void WindowTable::Remove(HWND handle) {
    // Also keeps a second Remove from listing the slot as free twice, which would give two windows
    // one slot.
    if (Find(handle) == nullptr) {
        return;
    }
    const std::size_t index = SlotOf(handle);
    Slot& slot = windowSlots[index];
    slot.window = nullptr;
    // One more generation would no longer fit above the index bits, and old handles would match
    // again.
    if (slot.generation < LastGeneration) {
        freeSlots.push_back(index);
    }
}

std::vector<WindowObject*> WindowTable::Windows() const {
    std::vector<WindowObject*> windows;
    for (const Slot& slot : windowSlots) {
        if (slot.window != nullptr) {
            windows.push_back(slot.window);
        }
    }
    return windows;
}

std::size_t WindowTable::SlotOf(HWND handle) {
    return ValueOf(handle) & IndexMask;
}
