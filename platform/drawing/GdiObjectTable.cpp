/*
 * Creates, selects and destroys bitmaps and memory contexts, all owned by one table. A handle is
 * the object's own address and counts as valid only while the table has it as a key, so it is
 * looked up before it is followed. A selected bitmap and its context point at each other, and
 * selecting or deleting a context keeps both pointers in step. Bitmap resources are builders
 * stored by id; loading one runs the builder and adds an independent bitmap to the table.
 */
#include "platform/drawing/BitmapResources.h"
#include "platform/drawing/Drawing.h"

#include <map>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

// Larger bitmaps are refused rather than attempted: 2^28 pixels is 1 GiB.
constexpr std::int64_t MaxBitmapSide = 1 << 16;
// The side limit alone would admit 65536 x 65536 = 2^32 pixels, so the area has its own bound.
constexpr std::int64_t MaxBitmapPixels = std::int64_t{1} << 28;

// Every bitmap and memory context the program creates lives here, so that a handle can be
// checked before it is used and a stale or repeated deletion is refused instead of freeing twice.
struct GdiObjectTable {
    std::unordered_map<const GdiObject*, std::unique_ptr<Bitmap>> bitmaps;
    std::unordered_map<const DeviceContext*, std::unique_ptr<DeviceContext>> contexts;
    std::map<int, std::function<Bitmap()>> bitmapResources;
};

// Built on the first call, so a resource registered while static objects are still being
// constructed already finds a table.
GdiObjectTable& Table() {
    static GdiObjectTable table;
    return table;
}

// The signs are tested before the product, because a negative side cast to size_t would turn into
// a huge number.
bool IsWellFormed(const Bitmap& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 && bitmap.width <= MaxBitmapSide &&
           bitmap.height <= MaxBitmapSide &&
           bitmap.pixels.size() ==
               static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

// The handle is read before the move, which leaves the pointer empty.
HBITMAP Adopt(std::unique_ptr<Bitmap> bitmap) {
    HBITMAP handle = bitmap.get();
    Table().bitmaps.emplace(handle, std::move(bitmap));
    return handle;
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC /*reference*/, int width, int height) {
    // The product is taken in 64 bits, as two permitted sides can overflow an int. 20000 x 20000
    // passes the side limits but is refused at 400,000,000 pixels.
    if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide ||
        std::int64_t{width} * height > MaxBitmapPixels) {
        return nullptr;
    }
    try {
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->width = width;
        bitmap->height = height;
        bitmap->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                              0);
        return Adopt(std::move(bitmap));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HDC CreateCompatibleDC(HDC /*reference*/) {
    auto context = std::make_unique<DeviceContext>();
    context->stockBitmap.width = 1;
    context->stockBitmap.height = 1;
    context->stockBitmap.pixels.assign(1, 0);
    // The stock bitmap is a member of its context and never enters the table, so DeleteObject does
    // not find it.
    context->stockBitmap.selectedInto = context.get();
    context->selected = &context->stockBitmap;
    HDC handle = context.get();
    Table().contexts.emplace(handle, std::move(context));
    return handle;
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    auto& table = Table();
    if (context == nullptr || object == nullptr || !table.contexts.contains(context)) {
        return nullptr;
    }
    Bitmap* bitmap = nullptr;
    if (object == &context->stockBitmap) {
        bitmap = &context->stockBitmap;
    } else if (auto found = table.bitmaps.find(object); found != table.bitmaps.end()) {
        bitmap = found->second.get();
    } else {
        return nullptr;
    }
    if (bitmap->selectedInto != nullptr && bitmap->selectedInto != context) {
        return nullptr;
    }
    // The old link is cleared before the new one is set. When the same bitmap is selected again,
    // the reverse order would leave it marked as free while still in use.
    Bitmap* previous = context->selected;
    if (previous != nullptr) {
        previous->selectedInto = nullptr;
    }
    context->selected = bitmap;
    bitmap->selectedInto = context;
    return previous;
}

BOOL DeleteDC(HDC context) {
    auto& table = Table();
    auto found = table.contexts.find(context);
    if (context == nullptr || found == table.contexts.end()) {
        return FALSE;
    }
    // Must come before the erase: a bitmap that outlives the context would otherwise keep a
    // dangling pointer, and DeleteObject would go on refusing it.
    if (context->selected != nullptr) {
        context->selected->selectedInto = nullptr;
    }
    table.contexts.erase(found);
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& table = Table();
    auto found = table.bitmaps.find(object);
    if (object == nullptr || found == table.bitmaps.end() ||
        found->second->selectedInto != nullptr) {
        return FALSE;
    }
    table.bitmaps.erase(found);
    return TRUE;
}

void RegisterBitmapResource(int id, std::function<Bitmap()> builder) {
    Table().bitmapResources[id] = std::move(builder);
}

HBITMAP LoadBitmapW(HINSTANCE /*instance*/, int id) {
    auto& resources = Table().bitmapResources;
    auto found = resources.find(id);
    // An empty builder counts as a missing resource, since calling it would throw.
    if (found == resources.end() || !found->second) {
        return nullptr;
    }
    try {
        auto bitmap = std::make_unique<Bitmap>(found->second());
        bitmap->selectedInto = nullptr;
        if (!IsWellFormed(*bitmap)) {
            return nullptr;
        }
        return Adopt(std::move(bitmap));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
