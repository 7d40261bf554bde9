// The form painted small and scrolled both ways: its fields and labels stay inside its sunken
// edge and off its scroll bars, and the corner between the bars has the dialog's colour.
#include "platform/windows/operations/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTest>

namespace {

using EditorFormPaintTest = EditorFixture;

int CountOff(const QImage& image, QRect line, QRgb want) {
    int off = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            off += (image.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF) ? 1 : 0;
        }
    }
    return off;
}

TEST_F(EditorFormPaintTest, ScrolledFieldsStayInsideTheEdgeAndTheCornerIsDialogColoured) {
    QWidget* frameWidget = FrameWidget();
    const QSize small(frameWidget->width() - 120, frameWidget->height() - 140);
    frameWidget->resize(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameWidget->size() == small; }));
    Pump();
    QWidget* form = Widget(frame->ClientView());
    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    for (QScrollBar* bar : form->findChildren<QScrollBar*>()) {
        (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
    }
    ASSERT_TRUE(vertical != nullptr && vertical->isVisible());
    ASSERT_TRUE(horizontal != nullptr && horizontal->isVisible());
    // Part of the first row above the top edge, the labels past the left one.
    for (int step = 0; step < 12; ++step) {
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    horizontal->triggerAction(QAbstractSlider::SliderToMaximum);
    Pump(20);
    ASSERT_EQ(frame->Form().ScrollY(), 12);
    ASSERT_GT(frame->Form().ScrollX(), 20);

    const QImage shown = form->grab().toImage();
    const QPalette palette = form->palette();
    const int right = shown.width() - 1;
    const int bottom = shown.height() - 1;
    const int barWidth = vertical->width();
    const int barHeight = horizontal->height();
    // The sunken edge: two lines on each side, inside the bars' ends.
    EXPECT_EQ(CountOff(shown, QRect(QPoint(2, 0), QPoint(right - 2, 0)),
                       palette.color(QPalette::Mid).rgb()),
              0);
    EXPECT_EQ(CountOff(shown, QRect(QPoint(2, 1), QPoint(right - 2, 1)),
                       palette.color(QPalette::Dark).rgb()),
              0);
    EXPECT_EQ(CountOff(shown, QRect(QPoint(0, 2), QPoint(0, bottom - 2)),
                       palette.color(QPalette::Mid).rgb()),
              0);
    EXPECT_EQ(CountOff(shown, QRect(QPoint(1, 2), QPoint(1, bottom - 2)),
                       palette.color(QPalette::Dark).rgb()),
              0);
    EXPECT_EQ(CountOff(shown, QRect(QPoint(2, bottom), QPoint(right - 2, bottom)),
                       palette.color(QPalette::Light).rgb()),
              0);
    EXPECT_EQ(CountOff(shown, QRect(QPoint(2, bottom - 1), QPoint(right - 2, bottom - 1)),
                       palette.color(QPalette::Midlight).rgb()),
              0);
    const QRect corner(right - 1 - barWidth, bottom - 1 - barHeight, barWidth, barHeight);
    EXPECT_EQ(CountOff(shown, corner, QApplication::palette().color(QPalette::Button).rgb()), 0);
}

} // namespace
