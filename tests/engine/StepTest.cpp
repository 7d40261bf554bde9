/*
 * Drives the board one Step at a time and checks the phase each call returns together with the
 * well, brick and totals it leaves. A brick enters, falls, lands and is written; a match then
 * leads through clearing and collapsing, and falling blocks may form a further match before the
 * next brick. Several tests set the phase, position or colours directly so that they begin in the
 * middle of this cycle.
 */
#include "engine/Board.h"
#include "tests/engine/WellPicture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects the phase after each step, ending with the awaited one. If that never comes, the limit
// ends the loop and the caller's comparison fails instead of the test hanging.
std::vector<std::int32_t> StepsUntil(Board& board, std::int32_t phase, int limit = 100) {
    std::vector<std::int32_t> phases;
    while (static_cast<int>(phases.size()) < limit) {
        phases.push_back(board.Step());
        if (phases.back() == phase) {
            break;
        }
    }
    return phases;
}

TEST(StepTest, NewBrickEntersFromTheNextAndANewNextIsDrawn) {
    std::srand(5);
    Board board(8, 14, 7);
    board.Reset(5);
    board.SetNextColours(1, 2, 3);
    // Finds out the next colours in advance: the three draws below use a known seed, which is then
    // set again so that Step draws the same numbers. Another call to std::rand between the second
    // srand and Step would shift them.
    const int seed = std::rand();
    std::srand(static_cast<unsigned>(seed));
    const auto n0 = static_cast<std::uint8_t>(std::rand() % 5 + 1);
    const auto n1 = static_cast<std::uint8_t>(std::rand() % 5 + 1);
    const auto n2 = static_cast<std::uint8_t>(std::rand() % 5 + 1);
    std::srand(static_cast<unsigned>(seed));
    // A position away from the entry point, so the checks below show that Step moves the brick to
    // column 4, row 1.
    board.SetPosition(2, 7);

    EXPECT_EQ(board.Step(), PhaseFalling);
    EXPECT_EQ(board.GetPosition().column, 4);
    EXPECT_EQ(board.GetPosition().row, 1);
    const Brick& current = board.GetCurrentBrick();
    EXPECT_EQ(current.cells[0].colour, 1);
    EXPECT_EQ(current.cells[1].colour, 2);
    EXPECT_EQ(current.cells[2].colour, 3);
    EXPECT_EQ(current.cells[2].dy, 2);
    const Brick& next = board.GetNextBrick();
    EXPECT_EQ(next.cells[0].colour, n0);
    EXPECT_EQ(next.cells[1].colour, n1);
    EXPECT_EQ(next.cells[2].colour, n2);
}

TEST(StepTest, NewBrickThatDoesNotFitEndsTheGameForGood) {
    // The new brick takes rows 1 to 3 of column 4; a block in one of them is enough to end the
    // game.
    for (std::int32_t y = 1; y <= 3; ++y) {
        SCOPED_TRACE(y);
        Board board(8, 14, 7);
        board.SetCell(4, y, 6);
        board.SetNextColours(1, 2, 3);
        EXPECT_EQ(board.Step(), PhaseGameOver);
        EXPECT_EQ(board.GetPosition().row, 1);
        EXPECT_EQ(board.GetCurrentBrick().cells[0].colour, 1);
        const std::string well = PictureOf(board, 14);
        // Held by value, so that the second step cannot change what it is compared with.
        const Brick next = board.GetNextBrick();
        EXPECT_EQ(board.Step(), PhaseGameOver);
        EXPECT_EQ(PictureOf(board, 14), well);
        EXPECT_EQ(board.GetNextBrick().cells[0].colour, next.cells[0].colour);
        EXPECT_EQ(board.GetNextBrick().cells[2].colour, next.cells[2].colour);
    }
    Board board(8, 14, 7);
    DrawWell(board, {"1.......", "2.......", "3......."}); // blocks beside the entry do not matter
    board.SetCell(3, 1, 4);
    board.SetCell(5, 2, 4);
    EXPECT_EQ(board.Step(), PhaseFalling);
}

TEST(StepTest, BrickLandsAfterTwelveFallingStepsAndIsWritten) {
    struct Case {
        std::uint8_t top, middle, bottom;
        std::int32_t afterLanding;
    };
    for (const Case& c : {Case{1, 2, 3, PhaseNewBrick}, Case{4, 4, 4, PhaseClear}}) {
        SCOPED_TRACE(c.afterLanding);
        Board board(8, 14, 7);
        board.SetNextColours(c.top, c.middle, c.bottom);
        ASSERT_EQ(board.Step(), PhaseFalling);
        // The brick enters with its top in row 1, and eleven steps bring it to row 12 with its
        // bottom on row 14. The next step cannot move it and reports the landing.
        for (int i = 0; i < 11; ++i) {
            ASSERT_EQ(board.Step(), PhaseFalling) << i;
        }
        ASSERT_EQ(board.Step(), PhaseLanded);
        EXPECT_EQ(board.TopmostOccupiedRow(), 15) << "not written before the landing step";
        // This step writes the brick and searches. Three 4s only get marked here; a later step
        // removes them, so the cells can still be read below.
        EXPECT_EQ(board.Step(), c.afterLanding);
        EXPECT_EQ(board.GetCell(4, 12), c.top);
        EXPECT_EQ(board.GetCell(4, 14), c.bottom);
    }
}

TEST(StepTest, SingleRunOnTheFloorIsRemovedWithoutAChain) {
    Board board(8, 14, 7);
    board.SetCurrentColours(4, 4, 4);
    board.HardDrop();
    // Skips the fall: the next Step treats the dropped brick as landed. Nothing lies above the
    // run, so one collapse step is enough.
    board.SetPhase(PhaseLanded);
    const std::vector<std::int32_t> expected = {PhaseClear, PhaseCollapse, PhaseNewBrick};
    EXPECT_EQ(StepsUntil(board, PhaseNewBrick), expected);
    EXPECT_EQ(board.GetRemovedTotal(), 3);
    EXPECT_EQ(board.TopmostOccupiedRow(), 15);
}

TEST(StepTest, FallingBlocksFormAChainThatIsRemovedToo) {
    Board board(8, 14, 7);
    // The brick completes 1 1 1 on the floor; the 5s above it fall beside the 5 in column 4.
    DrawWell(board, {".55.....", ".115...."});
    board.SetCurrentColours(3, 2, 1);
    // The brick already rests on the floor in rows 12 to 14, so the first step lands it, and its 1
    // completes row 14. Once the 1s are gone, the 5s drop one row to make 5 5 5 in columns 2 to 4.
    // The first collapse step moves blocks; the second finds them at rest and reports the chain.
    board.SetPosition(1, 12);
    board.SetPhase(PhaseFalling);
    const std::vector<std::int32_t> expected = {PhaseLanded,   PhaseClear,      PhaseCollapse,
                                                PhaseCollapse, PhaseChainClear, PhaseCollapse,
                                                PhaseNewBrick};
    EXPECT_EQ(StepsUntil(board, PhaseNewBrick), expected);
    EXPECT_EQ(board.GetRemovedTotal(), 6);
    EXPECT_EQ(PictureOf(board, 3), Joined({"........", "3.......", "2......."}));
}

TEST(StepTest, CodesWithoutAHandlerAreReturnedUnchanged) {
    // Such a phase must leave the well and the brick alone, and Step gives the code back.
    for (std::int8_t phase : {std::int8_t{107}, std::int8_t{0}, std::int8_t{-5}}) {
        Board board(8, 14, 7);
        board.SetPhase(phase);
        board.SetCell(2, 14, 3);
        EXPECT_EQ(board.Step(), phase);
        EXPECT_EQ(board.GetCell(2, 14), 3);
        EXPECT_EQ(board.GetPosition().row, 1);
    }
}

} // namespace
