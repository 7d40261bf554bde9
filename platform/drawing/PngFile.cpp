#include "platform/drawing/PngFile.h"

#include <QImage>
#include <QString>

bool SaveBitmapAsPng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        return false;
    }
    // The buffer's 0x00RRGGBB pixels are exactly QImage's RGB32 layout.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width,
                       bitmap.height, static_cast<qsizetype>(bitmap.width) * 4,
                       QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "PNG");
}
