#pragma once

#include "platform/drawing/Drawing.h"

#include <utility>

// Owning holders of drawing handles. A holder deletes a non-empty handle once, and clears it only
// when the deletion succeeds, so a second Delete does nothing.
template <typename Handle, BOOL (*Deleter)(Handle)> class GdiHandle {
public:
    GdiHandle() = default;
    explicit GdiHandle(Handle value) : handle(value) {}
    GdiHandle(const GdiHandle&) = delete;
    GdiHandle& operator=(const GdiHandle&) = delete;
    GdiHandle(GdiHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    GdiHandle& operator=(GdiHandle&& other) noexcept {
        if (this != &other) {
            Delete();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    ~GdiHandle() { Delete(); }

    // Deletes what the holder held before; the holder then holds value.
    void Attach(Handle value) {
        Delete();
        handle = value;
    }
    bool Delete() {
        if (handle == nullptr || !Deleter(handle)) {
            return false;
        }
        handle = nullptr;
        return true;
    }
    Handle Get() const { return handle; }
    bool IsEmpty() const { return handle == nullptr; }

private:
    Handle handle = nullptr;
};

inline BOOL DeleteBitmapHandle(HBITMAP bitmap) {
    return DeleteObject(bitmap);
}

using BitmapHandle = GdiHandle<HBITMAP, DeleteBitmapHandle>;
using ContextHandle = GdiHandle<HDC, DeleteDC>;
