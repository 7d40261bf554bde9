/*
 * Checks how removed cells raise the level and what each level changes: first the number of
 * colours, then the timer interval, and from level 6 a swap of two colours after a landing. Tests
 * reach a level by repeating large removals of known size, so the expected totals can be worked
 * out exactly. The swap is made predictable by seeding the C random generator just before the
 * landing.
 */
#include "tests/play/PlayFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Fills the lowest rows of every column but the entry column with one colour; a brick of that
// colour dropped into the entry column then removes all 7 * rows + 3 cells in one step.
void LandRemoving(PlayTest& t, std::int32_t rows) {
    Board& board = t.board();
    for (std::int32_t y = 15 - rows; y <= 14; ++y) {
        for (std::int32_t x = 1; x <= 8; ++x) {
            // Column 4 is emptied explicitly so that the brick can fall through it to the floor.
            board.SetCell(x, y, x == 4 ? std::uint8_t{Empty} : std::uint8_t{7});
        }
    }
    t.EnterBrick(7, 7, 7);
    // Cleared after the brick has entered, so the calls a test reads afterwards belong to this
    // landing alone.
    t.host.ClearCalls();
    t.play.OnKeyDown(VK_SPACE);
    // Row 15 lies below the floor and stands for an empty well. A failed assertion here leaves
    // only this helper, not the calling test.
    ASSERT_EQ(board.TopmostOccupiedRow(), 15);
}

TEST_F(PlayTest, FirstSmallRemovalKeepsLevelOne) {
    Start(false);
    PlaceOnFloor(2, 6, 6, 6);
    host.FireTimer();
    EXPECT_EQ(board().GetRemovedTotal(), 3);
    EXPECT_EQ(play.GetLevel(), 1);
    EXPECT_EQ(play.GetInterval(), 1000);
    EXPECT_EQ(board().GetNextColourCount(), 5);
}

TEST_F(PlayTest, EachLevelAddsColoursThenShortensTheInterval) {
    struct Step {
        std::int32_t level;
        std::int32_t colours;
        // From level 5 on the values follow interval / 2 + interval / 4 in whole numbers. 315
        // gives 157 + 78 = 235, where three quarters rounded down would give 236, and 3 gives 1 +
        // 0 = 1.
        std::int32_t interval;
    };
    // One level per removal of 52 cells.
    const Step steps[] = {
        {2, 6, 1000}, {3, 7, 1000}, {4, 7, 1000}, {5, 7, 750},  {6, 7, 562}, {7, 7, 421},
        {8, 7, 315},  {9, 7, 235},  {10, 7, 175}, {11, 7, 130}, {12, 7, 97}, {13, 7, 72},
        {14, 7, 54},  {15, 7, 40},  {16, 7, 30},  {17, 7, 22},  {18, 7, 16}, {19, 7, 12},
        {20, 7, 9},   {21, 7, 6},   {22, 7, 4},   {23, 7, 3},   {24, 7, 1},  {25, 7, 0},
    };
    Start(false);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        LandRemoving(*this, 7);
        EXPECT_EQ(play.GetLevel(), step.level);
        EXPECT_EQ(board().GetNextColourCount(), step.colours);
        EXPECT_EQ(play.GetInterval(), step.interval);
        const Calls timers = host.Calls({"timer"});
        ASSERT_FALSE(timers.empty());
        // The last timer call must already use the new interval, not the one the landing began
        // with.
        EXPECT_EQ(timers.back(), "timer " + std::to_string(step.interval));
    }
    EXPECT_EQ(board().GetRemovedTotal(), 24 * 52);
}

TEST_F(PlayTest, SequenceCrossingTwoThresholdsShortensTheIntervalOnce) {
    struct Step {
        std::int32_t rows;
        std::int32_t score;
        std::int32_t level;
        std::int32_t interval;
    };
    // Fourteen rows remove 7 * 14 + 3 = 101 cells, then 94 and 59 more, giving 195 and 254. The
    // first removal skips level 2 but still adds both colours; the last goes from level 4 to 6 and
    // shortens the interval once, to 750 and not to 562.
    const Step steps[] = {{14, 101, 3, 1000}, {13, 195, 4, 1000}, {8, 254, 6, 750}};
    Start(false);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.score);
        LandRemoving(*this, step.rows);
        EXPECT_EQ(board().GetRemovedTotal(), step.score);
        EXPECT_EQ(play.GetLevel(), step.level);
        EXPECT_EQ(play.GetInterval(), step.interval);
        EXPECT_EQ(board().GetNextColourCount(), 7);
    }
}

TEST_F(PlayTest, WithoutProgressionTheLevelRulesNeverRun) {
    FakeHost fake;
    PlayControl plain(fake, WM_GAMENOTIFY, false);
    // The host needs the control before a tick can be delivered to it.
    fake.Attach(plain);
    plain.OnCreate();
    plain.SetSoundOn(false);
    plain.SetRunning(true);
    Board& well = plain.GetBoardForSetup();
    for (int landing = 0; landing < 7; ++landing) {
        // Thirteen rows of seven cells and the brick make 94 per landing. The total of 658 lies
        // far beyond the 254 cells that give level 6 with progression on.
        for (std::int32_t y = 2; y <= 14; ++y) {
            for (std::int32_t x = 1; x <= 8; ++x) {
                well.SetCell(x, y, x == 4 ? std::uint8_t{Empty} : std::uint8_t{7});
            }
        }
        // Set before the tick, because the tick brings in the brick with these colours.
        well.SetNextColours(7, 7, 7);
        fake.FireTimer();
        plain.OnKeyDown(VK_SPACE);
    }
    ASSERT_EQ(well.GetRemovedTotal(), 7 * 94);
    EXPECT_EQ(plain.GetLevel(), 1);
    EXPECT_EQ(plain.GetInterval(), 1000);
    EXPECT_EQ(well.GetNextColourCount(), 5);
    EXPECT_EQ(fake.Calls({"timer"}).back(), "timer 1000");
    // No swap either: a landing without removal leaves its colours where they fell.
    well.SetNextColours(1, 2, 3);
    fake.FireTimer();
    plain.OnKeyDown(VK_SPACE);
    EXPECT_EQ(PictureOf(well, 3), Joined({"...1....", "...2....", "...3...."}));
}

// The two colours the next swap will draw, for a seed where they differ.
std::pair<std::uint8_t, std::uint8_t> SeedSwap(unsigned& seed) {
    for (seed = 1;; ++seed) {
        std::srand(seed);
        const auto first = static_cast<std::uint8_t>(std::rand() % 7 + 1);
        const auto second = static_cast<std::uint8_t>(std::rand() % 7 + 1);
        if (first != second) {
            // Seeding again rewinds the generator, so the swap draws the same two numbers. Nothing
            // may call rand() between this and the landing.
            std::srand(seed);
            return {first, second};
        }
    }
}

std::string Swapped(std::string picture, std::pair<std::uint8_t, std::uint8_t> colours) {
    const char a = static_cast<char>('0' + colours.first);
    const char b = static_cast<char>('0' + colours.second);
    for (char& c : picture) {
        // Both colours are exchanged in one pass, since two replacements in turn would merge them.
        // With 1 and 3, "12345673" becomes "32145671".
        c = c == a ? b : (c == b ? a : c);
    }
    return picture;
}

TEST_F(PlayTest, FromLevelSixEveryLandingEndsWithAColourSwap) {
    struct Case {
        const char* name;
        // Four removals give 208 cells and level 5, five give 260 and level 6. The three cells of
        // a removing brick do not change the level.
        std::int32_t levelSteps; // removals of 52 cells before the landing
        std::uint8_t brick;      // all three cells; 0 for a brick of 1, 2, 3
        bool swaps;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"level 5 without removal", 4, 0, false, {".......1", ".......2", "12345673"}},
        {"level 5 with removal", 4, 5, false, {"........", "........", "1234567."}},
        {"level 6 without removal", 5, 0, true, {".......1", ".......2", "12345673"}},
        {"level 6 with removal", 5, 5, true, {"........", "........", "1234567."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(false);
        for (std::int32_t i = 0; i < c.levelSteps; ++i) {
            LandRemoving(*this, 7);
        }
        // The row holds each colour from 1 to 7, so a swap of two different colours is bound to
        // show in the picture.
        DrawWell(board(), {"1234567."});
        if (c.brick == 0) {
            PlaceOnFloor(8, 1, 2, 3);
        } else {
            PlaceOnFloor(8, c.brick, c.brick, c.brick);
        }
        unsigned seed = 0;
        // Drawn after the level steps and right before the tick, so that the landing under test
        // gets the first two numbers of the seed.
        const auto colours = SeedSwap(seed);
        host.FireTimer();
        const std::string expected = Joined(c.after);
        EXPECT_EQ(PictureOf(board(), 3), c.swaps ? Swapped(expected, colours) : expected);
        play.SetRunning(false);
    }
}

} // namespace
