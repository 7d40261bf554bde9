#pragma once

#include "platform/drawing/GdiHandles.h"

#include <cstdint>
#include <functional>

// A memory context with its own bitmap selected, filled from a function of (x, y).
struct DrawingSurface {
    BitmapHandle bitmap;
    ContextHandle context;

    DrawingSurface(int width, int height,
                   const std::function<std::uint32_t(int, int)>& fill = nullptr)
        : bitmap(CreateCompatibleBitmap(nullptr, width, height)),
          context(CreateCompatibleDC(nullptr)) {
        SelectObject(context.Get(), bitmap.Get());
        for (int y = 0; fill && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                At(x, y) = fill(x, y);
            }
        }
    }
    HDC Dc() const { return context.Get(); }
    std::uint32_t& At(int x, int y) const {
        return bitmap.Get()->pixels[static_cast<std::size_t>(y) * bitmap.Get()->width + x];
    }
};

// Every pixel tells where it came from: column in the high bits, row in the low ones.
inline std::uint32_t Origin(int x, int y) {
    return (static_cast<std::uint32_t>(x) << 12) | static_cast<std::uint32_t>(y);
}
