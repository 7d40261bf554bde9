/*
 * Tests the placement arithmetic on plain rectangles, with no window or screen involved.
 * PlaceOnWorkArea must centre a frame that fits and shrink one that does not, and each result is
 * also passed to InsideArea, so the two functions have to agree.
 */
#include "shell/FramePlacement.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(FramePlacement, AFrameThatFitsIsCentredAndOneThatDoesNotShrinksToTheArea) {
    struct Case {
        const char* label;
        int width;
        int height;
        RECT area;
        RECT placed;
    };
    // Each length is halved before subtracting: 1280 / 2 - 541 / 2 is 640 - 270 = 370, where
    // halving the difference would give 369. Width and height are handled separately, so a frame
    // that is too tall is still centred across.
    const Case cases[] = {
        {"fits: centred, integer halves", 541, 701, {0, 0, 1280, 1024}, {370, 162, 911, 863}},
        {"fits below a panel", 541, 701, {0, 40, 1280, 1024}, {370, 182, 911, 883}},
        {"exactly the area", 541, 600, {0, 0, 541, 600}, {0, 0, 541, 600}},
        {"too tall for 1024 x 600: as tall as the area",
         541,
         701,
         {0, 0, 1024, 600},
         {242, 0, 783, 600}},
        {"too tall below a panel on the second half of a desktop",
         541,
         701,
         {1280, 30, 2304, 600},
         {1522, 30, 2063, 600}},
        {"too wide and too tall", 700, 900, {0, 0, 640, 480}, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RECT placed = PlaceOnWorkArea(c.width, c.height, c.area);
        EXPECT_TRUE(Same(placed, c.placed))
            << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
        EXPECT_TRUE(InsideArea(placed, c.area));
    }
}

TEST(FramePlacement, AFrameReachingPastAnyEdgeIsNotInside) {
    const RECT area{0, 0, 1024, 600};
    // Edges may touch: the area counts as inside itself.
    EXPECT_TRUE(InsideArea({0, 0, 1024, 600}, area));
    // Each frame crosses a different edge: left, top, right, bottom.
    for (const RECT frame : {RECT{-1, 0, 500, 600}, RECT{0, -20, 500, 580}, RECT{600, 0, 1025, 600},
                             RECT{0, 0, 500, 625}}) {
        EXPECT_FALSE(InsideArea(frame, area));
    }
}
