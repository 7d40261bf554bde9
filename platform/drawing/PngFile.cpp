/*
 * Refuses a bitmap whose pixel count does not match its size, then saves an opaque copy as RGB888,
 * so the PNG has no alpha channel.
 */
#include "platform/drawing/PngFile.h"

#include "platform/drawing/OpaqueImage.h"

#include <QImage>
#include <QString>

bool SaveBitmapAsPng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        return false;
    }
    const QImage image = OpaqueImage(bitmap);
    return !image.isNull() &&
           image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "PNG");
}
