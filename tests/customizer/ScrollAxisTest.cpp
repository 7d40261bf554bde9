/*
 * Drives one scroll axis for a form 455 high and checks its range, its position and the content
 * shift it reports. Reset sets the client size, Request then moves within the range, and Resize
 * changes the client size later while keeping the position where it still fits. The range is the
 * form height less the client size, never below zero.
 */
#include "customizer/ScrollAxis.h"

#include <gtest/gtest.h>

namespace {

constexpr int FormHeight = 455;

struct RequestCase {
    const char* label;
    int clientSize;
    int start; // position reached by thumb tracking before the request
    int code;
    int thumb;
    int expectedPosition;
};

TEST(ScrollAxis, RequestsMoveWithinTheRange) {
    // A client height of 300 gives a range of 155 and a page of 31.
    const RequestCase cases[] = {
        {"line up at the top stays", 300, 0, SB_LINEUP, 0, 0},
        {"line down", 300, 0, SB_LINEDOWN, 0, 1},
        {"line down at the bottom stays", 300, 155, SB_LINEDOWN, 0, 155},
        {"page down", 300, 10, SB_PAGEDOWN, 0, 41},
        {"page down clamps", 300, 140, SB_PAGEDOWN, 0, 155},
        {"page up", 300, 100, SB_PAGEUP, 0, 69},
        {"page up clamps", 300, 20, SB_PAGEUP, 0, 0},
        {"small range: page down goes to the end", 451, 1, SB_PAGEDOWN, 0, 4},
        {"small range: page up goes to the start", 451, 3, SB_PAGEUP, 0, 0},
        {"thumb position keeps", 300, 50, SB_THUMBPOSITION, 99, 50},
        {"thumb track follows", 300, 50, SB_THUMBTRACK, 120, 120},
        {"thumb track beyond the end", 300, 50, SB_THUMBTRACK, 32767, 155},
        {"thumb track negative", 300, 50, SB_THUMBTRACK, -5, 0},
        {"top", 300, 77, SB_TOP, 0, 0},
        {"bottom", 300, 77, SB_BOTTOM, 0, 155},
        {"unknown request keeps", 300, 77, 8, 0, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScrollAxis axis(FormHeight);
        axis.Reset(c.clientSize);
        // Thumb tracking is used to reach the start position. The assertion after it ends the test
        // if that failed, since the shift below would be measured from the wrong place.
        axis.Request(SB_THUMBTRACK, c.start);
        ASSERT_EQ(axis.Position(), c.start);
        const auto moved = axis.Request(c.code, c.thumb);
        ASSERT_TRUE(moved.has_value());
        EXPECT_EQ(axis.Position(), c.expectedPosition);
        // The shift is the old position minus the new one: page down from 140 stops at 155 and
        // gives -15. A request that moves nothing still returns a value, zero.
        EXPECT_EQ(*moved, c.start - c.expectedPosition);
    }
}

TEST(ScrollAxis, WithoutRangeRequestsAreIgnored) {
    ScrollAxis axis(FormHeight);
    // The client is larger than the form, so 455 - 600 must become a range of 0.
    axis.Reset(600);
    EXPECT_EQ(axis.Range(), 0);
    EXPECT_FALSE(axis.Request(SB_BOTTOM, 0).has_value());
    EXPECT_EQ(axis.Position(), 0);
}

TEST(ScrollAxis, ThreeLinesDownMoveTheContentThreePixels) {
    ScrollAxis axis(FormHeight);
    axis.Reset(300);
    int moved = 0;
    for (int i = 0; i < 3; ++i) {
        // Dereferencing needs a range above zero, here 155, because without one the result is
        // empty.
        moved += *axis.Request(SB_LINEDOWN, 0);
    }
    EXPECT_EQ(axis.Position(), 3);
    EXPECT_EQ(moved, -3);
}

TEST(ScrollAxis, GrowingAtTheBottomKeepsTheLastRowInView) {
    ScrollAxis axis(FormHeight);
    axis.Reset(300);
    axis.Request(SB_BOTTOM, 0);
    // The range shrinks from 155 to 105, which pulls the position back by 50 and shifts the
    // content by +50.
    EXPECT_EQ(axis.Resize(350), 50);
    EXPECT_EQ(axis.Range(), 105);
    EXPECT_EQ(axis.Position(), 105);
}

TEST(ScrollAxis, ResizingInsideTheRangeKeepsThePosition) {
    ScrollAxis axis(FormHeight);
    axis.Reset(300);
    axis.Request(SB_THUMBTRACK, 40);
    EXPECT_EQ(axis.Resize(250), 0);
    EXPECT_EQ(axis.Position(), 40);
    EXPECT_EQ(axis.Range(), 205);
    // At 500 the whole form fits, so the position must drop from 40 to 0 and the shift is 40.
    EXPECT_EQ(axis.Resize(500), 40);
    EXPECT_EQ(axis.Position(), 0);
    EXPECT_EQ(axis.Range(), 0);
}

} // namespace
