/*
 * Drives the form's vertical scroll bar with simulated mouse input and checks that the form's
 * position, the bar's value and the fields' places move together. SetUp shrinks the frame until
 * the client area is 300 pixels high and records where the fields rest at position 0. The tests
 * click or drag at points that Centre works out from the bar's current state, and ExpectScrolledTo
 * measures the fields against the recorded places.
 */
#include "platform/windows/operations/WindowOperations.h"
#include "tests/customizer/EditorFixture.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <array>

namespace {

// The form shown 300 pixels high and wide enough for its content: only the vertical bar is
// needed, with a range of 155 and a page of 31.
class EditorFormScrollTest : public EditorFixture {
protected:
    static constexpr int ClientHeight = 300;
    static constexpr int Range = EditorForm::ContentHeight - ClientHeight;

    void SetUp() override {
        EditorFixture::SetUp();
        // A bar that shows or hides changes the client area again: resize until it settles.
        QWidget* frameWidget = FrameWidget();
        // The first pass adds 40 pixels of width and takes the surplus height off the frame: a
        // client of 455 loses 155. Later passes correct only the height, by what a bar coming or
        // going has changed.
        for (int attempt = 0; attempt < 3 && FormClientHeight() != ClientHeight; ++attempt) {
            const QSize wanted(frameWidget->width() + (attempt == 0 ? 40 : 0),
                               frameWidget->height() - (FormClientHeight() - ClientHeight));
            frameWidget->resize(wanted);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frameWidget->size() == wanted; }));
            Pump();
        }
        ASSERT_EQ(FormClientHeight(), ClientHeight);
        for (QScrollBar* bar : Widget(frame->ClientView())->findChildren<QScrollBar*>()) {
            (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
        }
        ASSERT_NE(vertical, nullptr);
        ASSERT_EQ(frame->Form().ScrollRangeY(), Range);
        ASSERT_EQ(frame->Form().ScrollY(), 0);
        ASSERT_TRUE(vertical->isVisible());
        ASSERT_TRUE(horizontal == nullptr || !horizontal->isVisible());
        // These count as resting places only because the position was just asserted to be 0;
        // ExpectScrolledTo subtracts the position from them.
        for (int row = 0; row < EditorForm::RowCount; ++row) {
            restingTops[static_cast<std::size_t>(row)] = FieldEdit(row)->y();
        }
    }

    int FormClientHeight() const {
        RECT client{};
        GetClientRect(frame->ClientView(), &client);
        return client.bottom - client.top;
    }

    // Fills the style option from the bar as it stands, so the style tells where a part is now.
    // The thumb moves with the value and the page areas beside it change size, so a point is
    // worked out anew for each click.
    QPoint Centre(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(vertical);
        option.orientation = Qt::Vertical;
        option.minimum = vertical->minimum();
        option.maximum = vertical->maximum();
        option.sliderPosition = vertical->sliderPosition();
        option.sliderValue = vertical->value();
        option.singleStep = vertical->singleStep();
        option.pageStep = vertical->pageStep();
        option.upsideDown = vertical->invertedAppearance();
        return vertical->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, part, vertical)
            .center();
    }

    void Click(QStyle::SubControl part) {
        const QPoint at = Centre(part);
        QTest::mousePress(vertical, Qt::LeftButton, {}, at);
        QTest::mouseRelease(vertical, Qt::LeftButton, {}, at);
    }

    // The form's position, its bar's and every field's place agree.
    void ExpectScrolledTo(int position) {
        EXPECT_EQ(frame->Form().ScrollY(), position);
        EXPECT_EQ(vertical->value(), position);
        for (int row = 0; row < EditorForm::RowCount; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(FieldEdit(row)->y(), restingTops[static_cast<std::size_t>(row)] - position);
        }
    }

    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    std::array<int, EditorForm::RowCount> restingTops{};
};

TEST_F(EditorFormScrollTest, ArrowAndPageClicksStepTheForm) {
    for (int i = 0; i < 3; ++i) {
        Click(QStyle::SC_ScrollBarAddLine);
    }
    ExpectScrolledTo(3);
    Click(QStyle::SC_ScrollBarAddPage);
    // A page is a fifth of the range, 155 / 5 = 31, so this click goes from 3 to 34.
    ExpectScrolledTo(3 + Range / 5);
    Click(QStyle::SC_ScrollBarSubPage);
    ExpectScrolledTo(3);
    Click(QStyle::SC_ScrollBarSubPage);
    // Only 3 pixels are left above, so a page of 31 stops at 0.
    ExpectScrolledTo(0);
    Click(QStyle::SC_ScrollBarSubLine);
    ExpectScrolledTo(0);
}

TEST_F(EditorFormScrollTest, DraggingTheThumbMovesTheFieldsAlongAndStopsAtTheEnd) {
    const QPoint grip = Centre(QStyle::SC_ScrollBarSlider);
    QTest::mousePress(vertical, Qt::LeftButton, {}, grip);
    QTest::mouseMove(vertical, grip + QPoint(0, vertical->height() / 4));
    const int halfway = frame->Form().ScrollY();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, Range);
    ExpectScrolledTo(halfway);

    // Past the end of the groove the thumb stops at the bottom of the range.
    QTest::mouseMove(vertical, grip + QPoint(0, vertical->height()));
    ExpectScrolledTo(Range);
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, grip + QPoint(0, vertical->height()));
    ExpectScrolledTo(Range);

    // The Error row sits at the bottom with its margin of 15 pixels below it; the first row's
    // resting top is 15 pixels into the client area.
    QLineEdit* error = FieldEdit(EditorForm::RowCount - 1);
    // y() counts from the parent widget, which need not start where the client area does. Taking
    // 15 from the first row's resting top gives the client area's origin in the same coordinates.
    const int clientOrigin = restingTops[0] - 15;
    EXPECT_EQ(ClientHeight - (error->y() - clientOrigin + error->height()), 15);
}

TEST_F(EditorFormScrollTest, GrowingAtTheBottomKeepsTheLastRowAndBeyondTheContentHidesTheBar) {
    const QPoint grip = Centre(QStyle::SC_ScrollBarSlider);
    QTest::mousePress(vertical, Qt::LeftButton, {}, grip);
    QTest::mouseMove(vertical, grip + QPoint(0, vertical->height()));
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, grip + QPoint(0, vertical->height()));
    ASSERT_EQ(frame->Form().ScrollY(), Range);

    QWidget* frameWidget = FrameWidget();
    frameWidget->resize(frameWidget->width(), frameWidget->height() + 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormClientHeight() == ClientHeight + 50; }));
    // At 350 pixels only 105 of the 455 stay out of view, so the form has to move back from 155 to
    // 105.
    EXPECT_EQ(frame->Form().ScrollRangeY(), Range - 50);
    ExpectScrolledTo(Range - 50);

    // Now 300 + 50 + 200 = 550 pixels exceed the content's 455, so nothing is left to scroll.
    frameWidget->resize(frameWidget->width(), frameWidget->height() + 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vertical->isVisible(); }));
    EXPECT_EQ(frame->Form().ScrollRangeY(), 0);
    ExpectScrolledTo(0);
}

} // namespace
