#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// Drawing objects are the project's own pixel buffers: 32-bit pixels 0x00RRGGBB, row-major,
// top row first. A drawing context draws into the bitmap selected into it. The drawing
// operations copy all 32 bits; the top byte means nothing until a picture is handed to the
// desktop, which makes it opaque (platform/drawing/OpaqueImage.h).

struct GdiObject {
    virtual ~GdiObject() = default;
};

struct Bitmap : GdiObject {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    // The memory context this bitmap is selected into: a bitmap is in at most one at a time.
    DeviceContext* selectedInto = nullptr;
};

inline constexpr int COLORONCOLOR = 3;
inline constexpr int BLACKONWHITE = 1;

struct DeviceContext {
    // A memory context starts with a 1 x 1 bitmap of its own selected, as its first selection.
    Bitmap stockBitmap;
    Bitmap* selected = nullptr;
    int stretchMode = BLACKONWHITE;
    // Device pixels per logical pixel: 1 for memory contexts, the display's scale for a
    // window's context, so that stretching lands on device pixels.
    double scale = 1.0;
    // Drawing through the context changes only the device pixels [clipLeft, clipRight) x
    // [clipTop, clipBottom) of its bitmap: a paint's context is limited to the area being
    // painted. Unclipped while clipRight <= clipLeft.
    std::int32_t clipLeft = 0;
    std::int32_t clipTop = 0;
    std::int32_t clipRight = 0;
    std::int32_t clipBottom = 0;
    // The window this context paints, or none for a memory context.
    HWND window = nullptr;
    // Makes the selected bitmap ready before the first drawing that touches it; a window whose
    // drawing is only possible, not certain, has its backing image made only then.
    void (*prepare)(DeviceContext& context) = nullptr;
};
