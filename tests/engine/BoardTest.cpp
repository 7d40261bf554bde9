/*
 * Exercises the board, a walled grid in which a brick of three stacked cells falls, moves
 * sideways, cycles its colours and is written into the well. An 8 by 14 board has playable columns
 * 1 to 8 and rows 1 to 14, with wall at columns 0 and 9 and rows 0 and 15. Wells are drawn and
 * read back as text whose last line is row 14, with a dot for an empty cell and a digit for a
 * colour. Brick colours come from std::rand, so a test that predicts them must make the same draws
 * in the same order.
 */
#include "engine/Board.h"

#include "tests/engine/WellPicture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Repeats the board's own draw, giving a colour from 1 to n. Each call uses up one std::rand
// value, as one brick cell does, which keeps both sequences in step.
std::uint8_t Draw(std::int32_t n) {
    return static_cast<std::uint8_t>(std::rand() % n + 1);
}

void ExpectColours(const Brick& brick, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    EXPECT_EQ(brick.cells[0].colour, a);
    EXPECT_EQ(brick.cells[1].colour, b);
    EXPECT_EQ(brick.cells[2].colour, c);
}

void ExpectOffsetsFixed(const Board& board) {
    // Cell i lies i rows below the brick's position. Moving and cycling must leave these offsets
    // alone and change only the position or the colours.
    for (const Brick* brick : {&board.GetCurrentBrick(), &board.GetNextBrick()}) {
        for (std::int8_t i = 0; i < 3; ++i) {
            EXPECT_EQ(brick->cells[i].dx, 0);
            EXPECT_EQ(brick->cells[i].dy, i);
        }
    }
}

TEST(BoardTest, NewBoardIsAnEmptyWalledWellReadyForItsFirstBrick) {
    const Board board(8, 14, 7);
    for (std::int32_t y = 0; y <= 15; ++y) {
        for (std::int32_t x = 0; x <= 9; ++x) {
            const bool border = x == 0 || x == 9 || y == 0 || y == 15;
            EXPECT_EQ(board.GetCell(x, y), border ? Wall : Empty) << x << "," << y;
            EXPECT_EQ(board.GetMark(x, y), Unmarked) << x << "," << y;
        }
    }
    EXPECT_EQ(board.GetPhase(), PhaseNewBrick);
    EXPECT_EQ(board.GetRemovedTotal(), 0);
    EXPECT_EQ(board.GetPosition().column, 4);
    EXPECT_EQ(board.GetPosition().row, 1);
    EXPECT_EQ(board.GetNextColourCount(), 7);
    ExpectOffsetsFixed(board);
}

TEST(BoardTest, ResetDrawsCurrentFromAllColoursThenNextFromTheNextCount) {
    std::srand(77);
    // Separate declarators are evaluated from left to right, which fixes the order of the draws.
    // As arguments of one function call they could run in any order.
    const std::uint8_t c0 = Draw(7), c1 = Draw(7), c2 = Draw(7);
    const std::uint8_t n0 = Draw(7), n1 = Draw(7), n2 = Draw(7);
    const std::uint8_t r0 = Draw(7), r1 = Draw(7), r2 = Draw(7);
    // Only the next brick uses the reduced count of 5 after Reset, while the current one still
    // draws from all 7 colours.
    const std::uint8_t m0 = Draw(5), m1 = Draw(5), m2 = Draw(5);

    // The same seed replays the sequence: the constructor takes the first six values and Reset the
    // following six.
    std::srand(77);
    Board board(8, 14, 7);
    ExpectColours(board.GetCurrentBrick(), c0, c1, c2);
    ExpectColours(board.GetNextBrick(), n0, n1, n2);
    board.Reset(5);
    ExpectColours(board.GetCurrentBrick(), r0, r1, r2);
    ExpectColours(board.GetNextBrick(), m0, m1, m2);
}

TEST(BoardTest, ResetClampsTheNextColourCount) {
    struct Case {
        std::int32_t requested;
        std::int32_t expected;
    };
    // Counts from 1 to 7 are kept. Anything outside, such as 0, -3 or 12, becomes the full 7 and
    // not the nearest limit, so 0 does not turn into 1.
    const Case cases[] = {{5, 5}, {1, 1}, {6, 6}, {0, 7}, {-3, 7}, {7, 7}, {12, 7}};
    Board board(8, 14, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // The colours are random, so one round could miss a draw above the limit.
        for (int round = 0; round < 50; ++round) {
            board.Reset(c.requested);
            ASSERT_EQ(board.GetNextColourCount(), c.expected);
            for (const BrickCell& cell : board.GetNextBrick().cells) {
                ASSERT_GE(cell.colour, 1);
                ASSERT_LE(cell.colour, c.expected);
            }
        }
    }
}

TEST(BoardTest, ResetEmptiesTheWellAndUnmarksEveryByteButKeepsTheWall) {
    Board board(8, 14, 7);
    DrawWell(board, {"11122233", "12345671"});
    // The runs 111 and 222 leave marks behind, so Reset has marks as well as blocks to clear.
    ASSERT_TRUE(board.FindMatches());
    board.SetPhase(PhaseGameOver);
    board.SetPosition(2, 9);
    board.Reset(5);
    EXPECT_EQ(PictureOf(board, 14), Joined(std::vector<std::string>(14, "........")));
    for (std::int32_t y = 0; y <= 15; ++y) {
        for (std::int32_t x = 0; x <= 9; ++x) {
            EXPECT_EQ(board.GetMark(x, y), Unmarked);
            if (x == 0 || x == 9 || y == 0 || y == 15) {
                EXPECT_EQ(board.GetCell(x, y), Wall);
            }
        }
    }
    EXPECT_EQ(board.GetPhase(), PhaseNewBrick);
    EXPECT_EQ(board.GetPosition().column, 4);
    EXPECT_EQ(board.GetPosition().row, 1);
}

TEST(BoardTest, RowQueries) {
    Board board(8, 14, 7);
    // An empty well answers 15, the row of the bottom wall, one below the last playable row.
    EXPECT_EQ(board.TopmostOccupiedRow(), 15);
    board.SetCell(8, 14, 3);
    EXPECT_EQ(board.TopmostOccupiedRow(), 14);
    EXPECT_FALSE(board.IsRowEmpty(14));
    EXPECT_FALSE(board.IsRowFull(14));
    board.SetCell(5, 1, 2);
    EXPECT_EQ(board.TopmostOccupiedRow(), 1);

    DrawWell(board, {"1234567.", "12345671"});
    // Row 13 has a single gap in column 8, which is enough to make it not full.
    EXPECT_FALSE(board.IsRowFull(13));
    EXPECT_TRUE(board.IsRowFull(14));
    EXPECT_TRUE(board.IsRowEmpty(7));
}

TEST(BoardTest, SizesNoGridCanHoldAreRefused) {
    // A bad width or height is reported as std::bad_alloc, a bad colour count as
    // std::invalid_argument, so callers can tell them apart.
    EXPECT_THROW(Board(0, 14, 7), std::bad_alloc);
    EXPECT_THROW(Board(8, -1, 7), std::bad_alloc);
    EXPECT_THROW(Board(1000, 14, 7), std::bad_alloc);
    EXPECT_THROW(Board(8, 14, 0), std::invalid_argument);
    EXPECT_THROW(Board(8, 14, 255), std::invalid_argument);
}

TEST(BoardTest, AccessOutsideTheGridReadsWallAndWritesNothing) {
    Board board(8, 14, 7);
    // The grid ends at column 9 and row 15, so these writes must be dropped. The topmost row of 15
    // further down shows that none of them landed in the well.
    board.SetCell(-1, 3, 4);
    board.SetCell(3, 16, 4);
    board.SetCell(100000, -100000, 4);
    EXPECT_EQ(board.GetCell(-1, 3), Wall);
    EXPECT_EQ(board.GetCell(10, 3), Wall);
    EXPECT_EQ(board.GetMark(3, 99), Unmarked);
    EXPECT_EQ(board.TopmostOccupiedRow(), 15);
    // Cells outside read as wall, which is not empty, so a row outside does not count as empty
    // either.
    EXPECT_FALSE(board.IsRowEmpty(-4));
    EXPECT_FALSE(board.ScanRow(0));
    EXPECT_FALSE(board.ScanColumn(9));
    // Index arithmetic on such coordinates would overflow, so the range has to be checked before
    // an index is formed.
    EXPECT_FALSE(board.ScanDownRight(-2147483647, 2147483647));
    EXPECT_FALSE(board.ScanDownLeft(2147483647, 2147483647));

    // A brick placed by a tool over the border never overwrites the wall.
    board.SetPosition(0, 13);
    EXPECT_FALSE(board.CanPlace(0, 13));
    board.WriteBrick();
    EXPECT_EQ(board.GetCell(0, 14), Wall);
    EXPECT_EQ(board.GetCell(0, 15), Wall);
}

TEST(BoardTest, BrickFallsElevenRowsOnAnEmptyWell) {
    Board board(8, 14, 7);
    // Eleven falls take the brick from row 1 to row 12, where its cells fill rows 12 to 14. A
    // twelfth would put the lowest cell into the wall at row 15.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(board.FallOneRow()) << i;
    }
    EXPECT_FALSE(board.FallOneRow());
    EXPECT_EQ(board.GetPosition().row, 12);
    ExpectOffsetsFixed(board);
}

TEST(BoardTest, HardDropWritesTheBrickTopToBottomOnTheFloor) {
    Board board(8, 14, 7);
    board.SetCurrentColours(1, 2, 3);
    board.HardDrop();
    // Column 4 is the fourth character of each line, and the brick's first colour ends up on top.
    // The drop writes the brick but leaves the phase as it was.
    EXPECT_EQ(PictureOf(board, 3), Joined({"...1....", "...2....", "...3...."}));
    EXPECT_EQ(board.GetPosition().row, 12);
    EXPECT_EQ(board.GetPhase(), PhaseNewBrick);
}

TEST(BoardTest, SidewaysMovesStopAtWallsAndBlocksBesideAnyBrickCell) {
    struct Case {
        const char* name;
        std::int8_t column;
        std::vector<std::string> well;
        bool left;
        bool right;
    };
    // The brick stands on rows 12 to 14.
    const std::vector<Case> cases = {
        {"left wall", 1, {}, false, true},
        {"right wall", 8, {}, true, false},
        {"beside top cell", 4, {"..1.1...", "........", "........"}, false, false},
        {"beside middle cell", 4, {"........", "..1.....", "........"}, false, true},
        {"beside bottom cell", 4, {"........", "........", "....1..."}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(8, 14, 7);
        DrawWell(board, c.well);
        board.SetPosition(c.column, 12);
        EXPECT_EQ(board.MoveLeft(), c.left);
        EXPECT_EQ(board.GetPosition().column, c.left ? c.column - 1 : c.column);
        // The position is set again because a successful move to the left has changed it.
        board.SetPosition(c.column, 12);
        EXPECT_EQ(board.MoveRight(), c.right);
        EXPECT_EQ(board.GetPosition().column, c.right ? c.column + 1 : c.column);
    }
    Board board(8, 14, 7);
    DrawWell(board, {"..1.....", "........", "........", "........"});
    board.SetPosition(4, 8); // rows 8 to 10, the block is at (3, 11)
    // The block lies just below the brick's lowest cell, so it must not stop a sideways move.
    EXPECT_TRUE(board.MoveLeft());
}

TEST(BoardTest, StepDownFallsOrWritesWithoutChangingTheBrick) {
    Board board(8, 14, 7);
    board.SetCurrentColours(4, 5, 6);
    board.SetPosition(4, 11);
    // One free row remains below row 11, so the brick only falls to row 12 and nothing is written
    // yet.
    EXPECT_TRUE(board.StepDown());
    EXPECT_EQ(board.TopmostOccupiedRow(), 15);

    // A phase other than the initial one lets the last check show that StepDown does not change
    // it.
    board.SetPhase(PhaseFalling);
    // On the floor the result is false and the cells are written, but the brick keeps its colours
    // and position.
    EXPECT_FALSE(board.StepDown());
    EXPECT_EQ(PictureOf(board, 3), Joined({"...4....", "...5....", "...6...."}));
    ExpectColours(board.GetCurrentBrick(), 4, 5, 6);
    EXPECT_EQ(board.GetPosition().column, 4);
    EXPECT_EQ(board.GetPosition().row, 12);
    EXPECT_EQ(board.GetPhase(), PhaseFalling);
}

TEST(BoardTest, CycleColoursRotatesOneCell) {
    Board board(8, 14, 7);
    board.SetCurrentColours(1, 2, 3);
    board.CycleColours(true);
    // True moves each colour up one cell and the top one to the bottom. Three such turns restore
    // the brick, and false turns it the other way.
    ExpectColours(board.GetCurrentBrick(), 2, 3, 1);
    board.CycleColours(true);
    board.CycleColours(true);
    ExpectColours(board.GetCurrentBrick(), 1, 2, 3);
    board.CycleColours(false);
    ExpectColours(board.GetCurrentBrick(), 3, 1, 2);
    ExpectOffsetsFixed(board);
}

TEST(BoardTest, CanPlaceRefusesWallAndBlocks) {
    Board board(8, 14, 7);
    EXPECT_TRUE(board.CanPlace(1, 1));
    // Row 12 is the lowest that fits, as the brick then reaches row 14. From row 13 it would reach
    // the wall at row 15.
    EXPECT_TRUE(board.CanPlace(8, 12));
    EXPECT_FALSE(board.CanPlace(0, 5));
    EXPECT_FALSE(board.CanPlace(9, 5));
    EXPECT_FALSE(board.CanPlace(4, 13));
    EXPECT_FALSE(board.CanPlace(4, 0));
    board.SetCell(4, 7, 1);
    // From row 5 the brick covers rows 5 to 7 and hits the block in row 7. From row 4 it ends at
    // row 6, just above it.
    EXPECT_FALSE(board.CanPlace(4, 5));
    EXPECT_TRUE(board.CanPlace(4, 4));
}

} // namespace
