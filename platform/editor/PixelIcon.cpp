#include "platform/editor/PixelIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace {

class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(QImage picture) : picture(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        // Drawn at its own size from a whole device pixel, so that no pixel is resampled.
        const QSizeF logical = QSizeF(drawn.size()) / scale;
        const QPointF corner(rect.x() + (rect.width() - logical.width()) / 2,
                             rect.y() + (rect.height() - logical.height()) / 2);
        const QPointF device = painter->deviceTransform().map(corner);
        const QPointF snapped = painter->deviceTransform().inverted().map(
            QPointF(std::round(device.x()), std::round(device.y())));
        painter->drawPixmap(snapped, drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return LogicalSize(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }

    // `size` is in device pixels (the icon asks for its logical size times the scale): the
    // picture grows by the largest whole factor that fits into the logical size and is then
    // drawn on device pixels by nearest neighbour. At a fractional scale some source pixels
    // become a device pixel wider than others, never a blend of two. The result carries the
    // scale, so that it is drawn one to one.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QSize logical = LogicalSize((QSizeF(size) / scale).toSize());
        const QSize device = (QSizeF(logical) * scale).toSize().expandedTo(QSize(1, 1));
        QPixmap scaled = QPixmap::fromImage(
            picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            scaled = QApplication::style()->generatedIconPixmap(mode, scaled, &option);
        }
        scaled.setDevicePixelRatio(scale);
        return scaled;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture.size()}; }
    bool isNull() override { return picture.isNull(); }
    QString key() const override { return QStringLiteral("ZobrelPixelIcon"); }
    QIconEngine* clone() const override { return new PixelIconEngine(picture); }

private:
    // The picture grown by the largest whole factor that fits into `room`, or shrunk to fit
    // keeping its proportions.
    QSize LogicalSize(const QSize& room) const {
        const int factor = std::max(1, std::min(room.width() / std::max(1, picture.width()),
                                                room.height() / std::max(1, picture.height())));
        const QSize grown = picture.size() * factor;
        if (grown.width() <= room.width() && grown.height() <= room.height()) {
            return grown;
        }
        return grown.scaled(room, Qt::KeepAspectRatio);
    }

    QImage picture;
};

} // namespace

QIcon PixelIcon(const QImage& picture) {
    // The icon owns its engine.
    return QIcon(new PixelIconEngine(picture));
}
