#include "platform/editor/PixelIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(QImage picture) : picture(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap drawn = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        const QSize logical = (QSizeF(drawn.size()) / scale).toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - logical.width()) / 2,
                                                          (rect.height() - logical.height()) / 2),
                                  logical),
                            drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return Fitted(picture.size(), size);
    }

    // `size` is in device pixels (the icon asks for its size times the device pixel ratio): the
    // picture grows by the largest whole factor that fits.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int factor = std::max(1, std::min(size.width() / std::max(1, picture.width()),
                                                size.height() / std::max(1, picture.height())));
        const QSize target = Fitted(picture.size() * factor, size);
        QPixmap scaled = QPixmap::fromImage(
            picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            scaled = QApplication::style()->generatedIconPixmap(mode, scaled, &option);
        }
        return scaled;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture.size()}; }
    bool isNull() override { return picture.isNull(); }
    QString key() const override { return QStringLiteral("ZobrelPixelIcon"); }
    QIconEngine* clone() const override { return new PixelIconEngine(picture); }

private:
    // The size, shrunk to fit into `room` keeping its proportions; never grown.
    static QSize Fitted(const QSize& size, const QSize& room) {
        if (size.width() <= room.width() && size.height() <= room.height()) {
            return size;
        }
        return size.scaled(room, Qt::KeepAspectRatio);
    }

    QImage picture;
};

} // namespace

QIcon PixelIcon(const QImage& picture) {
    // The icon owns its engine.
    return QIcon(new PixelIconEngine(picture));
}
