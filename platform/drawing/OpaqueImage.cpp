#include "platform/drawing/OpaqueImage.h"

#include <cstdint>

namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

bool IsWellFormed(const Bitmap& bitmap) {
    return bitmap.width > 0 && bitmap.height > 0 &&
           bitmap.pixels.size() ==
               static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

void CopyRows(const Bitmap& bitmap, const QRect& area, QImage& image) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint32_t* in =
            bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width + area.left();
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            out[x] = in[x] | Opaque;
        }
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
    if (image.size() != whole.size() || image.format() != QImage::Format_RGB32) {
        image = QImage(whole.size(), QImage::Format_RGB32);
        part = whole;
    }
    if (image.isNull() || part.isEmpty()) {
        return;
    }
    CopyRows(bitmap, part, image);
}
