/*
 * Copies pixel buffers into RGB32 images row by row, setting the top byte of every copied pixel to
 * 0xFF. A full copy is an update of an empty image over the whole bitmap, so both entry points go
 * through the same size checks and the same row loop.
 */
#include "platform/drawing/OpaqueImage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

bool IsWellFormed(const Bitmap& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.pixels.size() ==
               static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

// Runs once per painted row of every frame: blocks of a fixed size let the compiler use vector
// instructions at -O2, which brings the copy close to a plain memcpy.
void CopyRowOpaque(const std::uint32_t* in, std::uint32_t* out, int count) {
    constexpr int Block = 8;
    int x = 0;
    // For 20 pixels this loop copies two blocks, 16 pixels, and the loop below copies the last 4.
    for (; x + Block <= count; x += Block) {
        std::array<std::uint32_t, Block> block{};
        std::memcpy(block.data(), in + x, sizeof block);
        for (std::uint32_t& pixel : block) {
            pixel |= Opaque;
        }
        std::memcpy(out + x, block.data(), sizeof block);
    }
    for (; x < count; ++x) {
        out[x] = in[x] | Opaque;
    }
}

void CopyRows(const Bitmap& bitmap, const QRect& area, QImage& image) {
    // QRect's bottom is inclusive: top 2 with height 3 gives bottom 4, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        CopyRowOpaque(
            bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width + area.left(),
            reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + area.left(), area.width());
    }
}

} // namespace

QImage OpaqueImage(const Bitmap& bitmap) {
    QImage image;
    UpdateOpaqueImage(bitmap, QRect(0, 0, bitmap.width, bitmap.height), image);
    return image;
}

void UpdateOpaqueImage(const Bitmap& bitmap, const QRect& area, QImage& image) {
    if (!IsWellFormed(bitmap)) {
        image = QImage();
        return;
    }
    const QRect whole(0, 0, bitmap.width, bitmap.height);
    QRect part = area.intersected(whole);
    // A new QImage has uninitialised pixels, so the requested part widens to the whole picture.
    if (image.size() != whole.size() || image.format() != QImage::Format_RGB32) {
        image = QImage(whole.size(), QImage::Format_RGB32);
        part = whole;
    }
    // The image is null when its memory could not be allocated; the part is empty when the area
    // misses the bitmap.
    if (image.isNull() || part.isEmpty()) {
        return;
    }
    CopyRows(bitmap, part, image);
}
