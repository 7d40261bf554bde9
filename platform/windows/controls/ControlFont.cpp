#include "platform/windows/controls/ControlFont.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStringList>

namespace {

// The desktop's style with the check box's box and its gap to the caption made compact.
class CompactControlStyle : public QProxyStyle {
public:
    // The application owns its style.
    explicit CompactControlStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {
        setParent(QCoreApplication::instance());
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return CompactCheckBoxIndicator;
        case PM_CheckBoxLabelSpacing:
            return CompactCheckBoxSpacing;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void UseCompactControls() {
    if (dynamic_cast<const CompactControlStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    QFont font = QApplication::font();
    // Qt takes each glyph from the first family in the list that has it, so Hangul comes from
    // a Nanum font; a missing family is passed over.
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("NanumBarunGothic"),
                      QStringLiteral("NanumGothic")});
    font.setPixelSize(CompactFontPixels);
    QApplication::setFont(font);
    QApplication::setStyle(new CompactControlStyle(QApplication::style()->name()));
}
