/*
 * Turns icon resources into Qt images and window icons. A window icon carries an engine that
 * answers questions about sizes from the registered widths alone and draws a picture only when one
 * is asked for, keeping it by width. Drawing goes through IconImage, which checks the pixels and
 * settles transparency. NearestIconImage serves callers that want one bitmap and chooses by
 * distance, whereas the engine prefers an image that covers the size.
 */
#include "platform/windows/operations/IconImages.h"

#include "platform/drawing/OpaqueImage.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

class ResourceIconEngine final : public QIconEngine {
public:
    // When both handles are the same, the small one is dropped so that the resource is not
    // searched twice.
    ResourceIconEngine(HICON large, HICON small)
        : large(large), small(small == large ? nullptr : small) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        // Asks for device pixels: a 16 by 16 rectangle at scale 2 takes a 32 pixel picture, and
        // the ratio set on it brings it back to 16 when painted.
        QPixmap picture = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        picture.setDevicePixelRatio(scale);
        // pixmap() does not apply the mode itself; the temporary icon does, for instance greying a
        // disabled picture.
        QIcon(picture).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Never larger than asked for, nor enlarged. With widths 16 and 32, a request for 48 gives
        // 32, and one for 20 picks 32 and shrinks it to 20.
        const int width = NearestWidth(size);
        const QSize image(width, width);
        return width <= size.width() && width <= size.height()
                   ? image
                   : image.scaled(size, Qt::KeepAspectRatio);
    }
    // Draws only the image nearest to the size asked for, the first time it is asked for.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int width = NearestWidth(size);
        auto drawn = pictures.find(width);
        if (drawn == pictures.end()) {
            // A failed drawing is kept as a null picture, so it is not tried again at each
            // request.
            drawn = pictures.emplace(width, Draw(width)).first;
        }
        QPixmap picture = drawn->second;
        const QSize fitted = actualSize(size, mode, state);
        // Also corrects an image whose real size differs from the width it was registered with.
        if (!picture.isNull() && picture.size() != fitted) {
            picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return picture;
    }
    // Answered from the sizes the icon was registered with, so that a desktop that asks for the
    // sizes first (X11 does, before it takes each one) starts no drawing by asking.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (HICON resource : {large, small}) {
            if (resource == nullptr) {
                continue;
            }
            for (const int width : resource->sizes) {
                if (!sizes.contains(QSize(width, width))) {
                    sizes << QSize(width, width);
                }
            }
        }
        return sizes;
    }
    bool isNull() override { return availableSizes(QIcon::Normal, QIcon::Off).isEmpty(); }
    QString key() const override { return QStringLiteral("ZobrelResourceIcon"); }
    // The copy starts with no pictures and draws its own when asked.
    QIconEngine* clone() const override { return new ResourceIconEngine(large, small); }

private:
    // The smallest registered width that covers the size, else the largest; 0 without images.
    int NearestWidth(const QSize& size) {
        const int wanted = std::max(size.width(), size.height());
        int best = 0;
        for (const QSize& available : availableSizes(QIcon::Normal, QIcon::Off)) {
            const int width = available.width();
            const bool covers = width >= wanted;
            const bool bestCovers = best >= wanted;
            // For 24 wanted from 16, 32 and 48: 16 is taken as the first, 32 replaces it because
            // it covers, and 48 loses as the wider of two that cover. For 64 none covers, so the
            // widest, 48, wins.
            if (best == 0 || (covers && (!bestCovers || width < best)) ||
                (!covers && !bestCovers && width > best)) {
                best = width;
            }
        }
        return best;
    }

    QPixmap Draw(int width) const {
        // The large resource wins where both have the width; the small one is tried if that image
        // is absent or cannot be used.
        for (HICON resource : {large, small}) {
            if (resource == nullptr) {
                continue;
            }
            for (std::size_t index = 0; index < resource->sizes.size(); ++index) {
                if (resource->sizes[index] != width) {
                    continue;
                }
                const Bitmap* image = resource->Image(index);
                const QImage picture = image != nullptr ? IconImage(*resource, *image) : QImage();
                if (!picture.isNull()) {
                    return QPixmap::fromImage(picture);
                }
            }
        }
        return {};
    }

    // The engine does not own the resources and reads them at each question, so they must outlive
    // the icon and its copies.
    HICON large;
    HICON small;
    std::map<int, QPixmap> pictures; // by width
};

} // namespace

QImage IconImage(const IconResource& icon, const Bitmap& image) {
    // The signs are checked first, since a negative size would turn into a huge unsigned one; the
    // cast makes the product a size_t, not an int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {};
    }
    if (icon.alpha != IconAlpha::InTopByte) {
        return OpaqueImage(image);
    }
    const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                         image.height, static_cast<qsizetype>(image.width) * 4,
                         QImage::Format_ARGB32);
    // The QImage above only borrows the bitmap's pixels; the copy gives the caller an image that
    // does not depend on them.
    return picture.copy();
}

const Bitmap* NearestIconImage(const IconResource& icon, int size) {
    std::optional<std::size_t> nearest;
    for (std::size_t index = 0; index < icon.sizes.size(); ++index) {
        if (!nearest) {
            nearest = index;
            continue;
        }
        const int width = icon.sizes[index];
        const int nearestWidth = icon.sizes[*nearest];
        const int distance = std::abs(width - size);
        const int best = std::abs(nearestWidth - size);
        // For size 24, widths 16 and 32 are both 8 away and 32 wins. For 20, 16 wins at 4 against
        // 12, although it does not cover the size.
        if (distance < best || (distance == best && width > nearestWidth)) {
            nearest = index;
        }
    }
    return nearest ? icon.Image(*nearest) : nullptr;
}

QIcon WindowIcon(HICON large, HICON small) {
    // The icon owns its engine.
    QIcon icon(new ResourceIconEngine(large, small));
    // Judged by the registered sizes, so this draws nothing; an icon whose images later fail to
    // draw is still returned.
    return icon.isNull() ? QIcon() : icon;
}
