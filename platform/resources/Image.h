#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

// A picture as 32-bit pixels 0xAARRGGBB (not premultiplied), row-major, top row first. Pictures
// without transparency have alpha 0xFF everywhere.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t At(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

} // namespace pictures
