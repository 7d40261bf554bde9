/*
 * Wraps the application's style in a proxy that answers requests for the two toolbar extension
 * icons with a lazy icon engine and passes other icon requests on to the base. The engine asks the
 * base style for the real icon when one of its drawing or size methods is first called, then keeps
 * it and forwards to it.
 */
#include "platform/editor/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <optional>

namespace {

// The style's own icon for `pixmap`, made at the first request that needs its pictures.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap pixmap)
        : style(style), standardPixmap(pixmap) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // QIcon::pixmap takes a logical size and the ratio apart, so 32 x 32 at scale 2 goes on as
        // 16 x 16 with ratio 2.
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("ZobrelDeferredIcon"); }
    QIconEngine* clone() const override {
        // The copy starts without an icon and fetches its own at first use.
        return new DeferredIconEngine(style.data(), standardPixmap);
    }

private:
    const QIcon& Icon() {
        if (!icon) {
            icon = style != nullptr ? style->standardIcon(standardPixmap) : QIcon();
        }
        return *icon;
    }

    // Turns null when the style is destroyed, so an icon first drawn after that comes up empty
    // instead of reaching a dead object.
    QPointer<const QStyle> style;
    QStyle::StandardPixmap standardPixmap;
    std::optional<QIcon> icon;
};

class DeferredIconStyle final : public QProxyStyle {
public:
    // Takes over the application's style as its base; the application owns the new one.
    explicit DeferredIconStyle(QStyle* base) : QProxyStyle(base) {
        setParent(QCoreApplication::instance());
    }

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (pixmap == SP_ToolBarHorizontalExtensionButton ||
            pixmap == SP_ToolBarVerticalExtensionButton) {
            // The icon owns its engine.
            return QIcon(new DeferredIconEngine(baseStyle(), pixmap));
        }
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
};

} // namespace

void DeferMenuBarOverflowIcon() {
    // A repeated call must not put a second proxy around the first.
    if (dynamic_cast<const DeferredIconStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}
