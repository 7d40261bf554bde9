#include "platform/windows/IconImages.h"

#include <cstdlib>

QImage IconImage(const IconResource& icon, const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {};
    }
    const QImage::Format format =
        icon.alpha == IconAlpha::InTopByte ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                         image.height, static_cast<qsizetype>(image.width) * 4, format);
    return picture.copy();
}

const Bitmap* NearestIconImage(const IconResource& icon, int size) {
    const Bitmap* nearest = nullptr;
    for (const Bitmap& image : icon.images) {
        if (nearest == nullptr) {
            nearest = &image;
            continue;
        }
        const int distance = std::abs(image.width - size);
        const int best = std::abs(nearest->width - size);
        if (distance < best || (distance == best && image.width > nearest->width)) {
            nearest = &image;
        }
    }
    return nearest;
}
