#include "platform/windows/core/state/WindowTable.h"

#include <limits>

namespace {

constexpr unsigned IndexBits = 24;
constexpr std::uintptr_t IndexMask = (std::uintptr_t{1} << IndexBits) - 1;
constexpr std::uintptr_t LastGeneration = std::numeric_limits<std::uintptr_t>::max() >> IndexBits;

std::uintptr_t ValueOf(HWND handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

HWND WindowTable::Add(WindowObject& window) {
    std::size_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else if (slots_.size() <= IndexMask) {
        index = slots_.size();
        slots_.emplace_back();
    } else {
        return nullptr;
    }
    Slot& slot = slots_[index];
    // Generations start at one, so that no handle is null.
    ++slot.generation;
    slot.window = &window;
    return reinterpret_cast<HWND>((slot.generation << IndexBits) | index);
}

WindowObject* WindowTable::Find(HWND handle) const {
    const std::uintptr_t value = ValueOf(handle);
    const std::size_t index = value & IndexMask;
    if (handle == nullptr || index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index];
    return slot.window != nullptr && slot.generation == value >> IndexBits ? slot.window : nullptr;
}

void WindowTable::Remove(HWND handle) {
    if (Find(handle) == nullptr) {
        return;
    }
    const std::size_t index = SlotOf(handle);
    Slot& slot = slots_[index];
    slot.window = nullptr;
    if (slot.generation < LastGeneration) {
        free_.push_back(index);
    }
}

std::vector<WindowObject*> WindowTable::Windows() const {
    std::vector<WindowObject*> windows;
    for (const Slot& slot : slots_) {
        if (slot.window != nullptr) {
            windows.push_back(slot.window);
        }
    }
    return windows;
}

std::size_t WindowTable::SlotOf(HWND handle) {
    return ValueOf(handle) & IndexMask;
}
