#pragma once

// Private to platform/: the table that window handles index.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class WindowObject;

// A handle is a slot of this table and the generation the slot had when its window was made,
// never the window's address: once a window leaves the table its handle names nothing, even
// after the slot holds another window. A slot whose generations run out is never used again.
class WindowTable {
public:
    // Enters the window and returns its new handle; null when the table is full.
    HWND Add(WindowObject& window);
    // The window the handle names, or null for a handle that is stale, forged or null.
    WindowObject* Find(HWND handle) const;
    // The handle stops naming its window; its slot is free for a new window and generation.
    void Remove(HWND handle);
    // The windows in the table now, in the order of their slots.
    std::vector<WindowObject*> Windows() const;

    // The slot a handle names, whatever its generation: what two handles have in common when
    // the second window took the first one's place.
    static std::size_t SlotOf(HWND handle);

private:
    struct Slot {
        WindowObject* window = nullptr;
        std::uintptr_t generation = 0;
    };
    std::vector<Slot> windowSlots;
    // Freed slots, the last freed taken first.
    std::vector<std::size_t> freeSlots;
};
