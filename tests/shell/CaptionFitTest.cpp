#include "platform/windows/operations/WindowOperations.h"
#include "tests/shell/support/GameWindow.h"
#include "texts/ScoreLabel.h"
#include "texts/TextTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// The width that the control leaves for its caption, as its style lays it out.
int CaptionRoom(QWidget& widget) {
    if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return widget.contentsRect().width();
}

// The columns that the caption's glyphs touch when drawn from x = 0 in the widget's font, found
// by drawing it: the font's bounding boxes are rounded outwards.
std::pair<int, int> InkColumns(const QWidget& widget, const QString& text) {
    const QFontMetrics metrics(widget.font());
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(widget.font());
        painter.setPen(Qt::black);
        painter.drawText(metrics.height(), metrics.ascent() + metrics.height() / 2, text);
    }
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left - metrics.height(), right - metrics.height()};
}

QString ShownCaption(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        return label->text();
    }
    return {};
}

struct Caption {
    HWND control;
    std::u16string text;
};

} // namespace

// Every default caption of both languages, each in the control that shows it, fits that
// control's room in one line: its advance and its ink.
TEST(CaptionFit, EveryDefaultCaptionFitsItsControl) {
    GameWindow game;
    const auto& c = game.Controls();
    for (const LANGID language : {LANG_ENGLISH, LANG_KOREAN}) {
        const TextTable texts = LoadTextTable(language, u"");
        const Caption captions[] = {
            {c.startButton, texts[TextId::Start]},
            {c.cancelButton, texts[TextId::Cancel]},
            {c.pauseButton, texts[TextId::Pause]},
            {c.continueButton, texts[TextId::Continue]},
            {c.gridCheck, texts[TextId::Grid]},
            {c.soundCheck, texts[TextId::Sound]},
            {c.showNextCheck, texts[TextId::ShowNext]},
            {c.scoreLabel, FormatScoreLabel(texts[TextId::Score], 0)},
            {c.scoreLabel, FormatScoreLabel(texts[TextId::Score], 99999)},
            {c.nextLabel, texts[TextId::Next]},
        };
        for (const Caption& caption : captions) {
            SetWindowTextW(caption.control, caption.text.c_str());
            QWidget& widget = *GameWindow::WidgetOf(caption.control);
            const QString text = ShownCaption(widget);
            SCOPED_TRACE(text.toStdString());
            ASSERT_EQ(text, QString::fromStdU16String(caption.text));

            // The column's geometry stays as it was made.
            EXPECT_EQ(widget.width(), 88);
            EXPECT_EQ(widget.height(), 25);
            const QFontMetrics metrics(widget.font());
            const int room = CaptionRoom(widget);
            EXPECT_LE(metrics.horizontalAdvance(text), room);
            const auto [inkLeft, inkRight] = InkColumns(widget, text);
            EXPECT_GE(inkLeft, 0);
            EXPECT_LT(inkRight, room);
            EXPECT_LE(metrics.height(), widget.height());
        }
    }
}

// Small enough to fit, large enough to read: the control font is the narrow family at 10
// pixels, and a check box leaves 88 - 13 - 3 pixels to its caption.
TEST(CaptionFit, TheControlsUseTheCompactFontAndCheckBox) {
    GameWindow game;
    QWidget& box = *GameWindow::WidgetOf(game.Controls().showNextCheck);
    const QFontInfo font(box.font());
    EXPECT_EQ(font.family().toStdString(), "DejaVu Sans Condensed");
    EXPECT_EQ(font.pixelSize(), 10);
    EXPECT_EQ(CaptionRoom(box), 72);
    for (HWND control : {game.Controls().startButton, game.Controls().scoreLabel}) {
        EXPECT_EQ(QFontInfo(GameWindow::WidgetOf(control)->font()).pixelSize(), 10);
    }
}
