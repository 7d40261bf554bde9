/*
 * Makes Qt icons and images from icon resources. WindowIcon wraps a large and a small resource in
 * a ResourceIconEngine, which puts off drawing until Qt asks for a picture, then builds one QIcon
 * from the sizes of both and passes later requests to it. IconImage turns a single Bitmap into a
 * QImage, and NearestIconImage picks the registered size closest to a wanted one.
 */
#include "platform/windows/IconImages.h"

#include "platform/drawing/OpaqueImage.h"

#include <QIconEngine>
#include <QPixmap>
#include <cstdlib>
#include <optional>

namespace {

// Holds plain handles, so the resources have to outlive the engine and its clones.
class ResourceIconEngine final : public QIconEngine {
public:
    ResourceIconEngine(HICON large, HICON small) : large(large), small(small) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Drawn().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Drawn().availableSizes(mode, state);
    }
    // Asked whenever the icon is set on a window, so it is answered without drawing.
    bool isNull() override {
        if (drawn) {
            return drawn->isNull();
        }
        // A registered size is enough to count as not null, even if its image later proves empty.
        for (HICON resource : {large, small}) {
            if (resource != nullptr && !resource->sizes.empty()) {
                return false;
            }
        }
        return true;
    }
    QString key() const override { return QStringLiteral("ZobrelResourceIcon"); }
    QIconEngine* clone() const override { return new ResourceIconEngine(large, small); }

private:
    const QIcon& Drawn() {
        if (!drawn) {
            drawn.emplace();
            for (HICON resource : {large, small}) {
                if (resource == nullptr) {
                    continue;
                }
                for (std::size_t index = 0; index < resource->sizes.size(); ++index) {
                    const Bitmap* image = resource->Image(index);
                    const QImage picture =
                        image != nullptr ? IconImage(*resource, *image) : QImage();
                    if (!picture.isNull()) {
                        drawn->addPixmap(QPixmap::fromImage(picture));
                    }
                }
            }
        }
        return *drawn;
    }

    HICON large;
    HICON small;
    std::optional<QIcon> drawn;
};

} // namespace

QImage IconImage(const IconResource& icon, const Bitmap& image) {
    // QImage reads the pixels straight from the buffer, so a count that differs from width times
    // height is refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {};
    }
    if (icon.alpha != IconAlpha::InTopByte) {
        return OpaqueImage(image);
    }
    // This QImage only borrows the bitmap's memory, at four bytes a pixel: a width of 16 makes
    // rows of 64 bytes.
    const QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                         image.height, static_cast<qsizetype>(image.width) * 4,
                         QImage::Format_ARGB32);
    // A deep copy, so that the result does not depend on the bitmap's lifetime.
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
        // A tie goes to the wider image: for size 24 with widths 16 and 32, both are 8 away and 32
        // wins. Of equal widths the first stays.
        if (distance < best || (distance == best && width > nearestWidth)) {
            nearest = index;
        }
    }
    return nearest ? icon.Image(*nearest) : nullptr;
}

QIcon WindowIcon(HICON large, HICON small) {
    // The icon owns its engine.
    QIcon icon(new ResourceIconEngine(large, small));
    // isNull asks the engine, so this test draws nothing.
    return icon.isNull() ? QIcon() : icon;
}
