/*
 * Checks how the well changes once blocks have settled: runs are removed, gaps close and two
 * colours trade places. FindMatches marks the cells of runs, RemoveMarked empties them and adds
 * them to a running total, and CollapseStep is repeated until it returns false. The colour swap
 * draws from std::rand, so its test seeds the generator twice to know the pair beforehand.
 */
#include "engine/Board.h"
#include "tests/engine/WellPicture.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(ClearTest, RemoveMarkedWithNothingMarkedChangesNothing) {
    Board board(8, 14, 7);
    DrawWell(board, {"11.22...", "12121212"});
    // No line here holds more than two equal colours side by side, so nothing is marked and the
    // removal returns 0.
    ASSERT_FALSE(board.FindMatches());
    EXPECT_EQ(board.RemoveMarked(), 0);
    EXPECT_EQ(board.GetRemovedTotal(), 0);
    EXPECT_EQ(PictureOf(board, 2), Joined({"11.22...", "12121212"}));
}

TEST(ClearTest, RemoveMarkedEmptiesAndCountsEachCellOnce) {
    Board board(8, 14, 7);
    DrawWell(board, {"2.......", "2......3", "2224...3"});
    ASSERT_TRUE(board.FindMatches());
    // The column of three 2s and the row of three 2s share their corner cell, so 3 + 3 - 1 gives
    // 5. The two 3s are too few to go.
    EXPECT_EQ(board.RemoveMarked(), 5);
    EXPECT_EQ(board.GetRemovedTotal(), 5);
    EXPECT_EQ(PictureOf(board, 3), Joined({"........", ".......3", "...4...3"}));
    DrawWell(board, {"555.....", "...666.."});
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.RemoveMarked(), 6) << "two runs removed in one step count both";
    // The total carries on over removals, 5 + 6 = 11, while the return value covers one call only.
    EXPECT_EQ(board.GetRemovedTotal(), 11);
    for (std::int32_t y = 0; y <= 15; ++y) {
        for (std::int32_t x = 0; x <= 9; ++x) {
            // No mark may outlive the removal, in the border or in the well.
            ASSERT_EQ(board.GetMark(x, y), Unmarked);
        }
    }
}

struct CollapseCase {
    const char* name;
    // The well before the first pass, then after each pass that moves something; the pass after
    // the last picture must return false and change nothing.
    std::vector<std::vector<std::string>> passes;
};

// Each gap loses one row per pass, so a block above two gaps falls two rows at once: a column 1 .
// 2 . 3 becomes . . 1 2 3 in one pass. A gap of three rows needs three passes.
TEST(ClearTest, CollapseClosesEveryGapByOneRowPerPass) {
    const std::vector<CollapseCase> cases = {
        {"packed columns", {{"..1.....", "..23...4", "12345671"}}},
        {"empty well", {{"........"}}},
        {"gap of three",
         {{"...1....", "........", "........", "........", "...2...."},
          {"........", "...1....", "........", "........", "...2...."},
          {"........", "........", "...1....", "........", "...2...."},
          {"........", "........", "........", "...1....", "...2...."}}},
        {"two single gaps in one pass",
         {{"1.......", "........", "2.......", "........", "3......."},
          {"........", "........", "1.......", "2.......", "3......."}}},
        {"stack over a gap of two beside a packed column",
         {{".4......", ".5......", "........", "........", ".6.....2"},
          {"........", ".4......", ".5......", "........", ".6.....2"},
          {"........", "........", ".4......", ".5......", ".6.....2"}}},
    };
    for (const CollapseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(8, 14, 7);
        DrawWell(board, c.passes.front());
        const std::size_t rows = c.passes.front().size();
        // Entry 0 is the starting well, so the passes count from 1. A case with a single picture
        // skips this loop and must report at once that nothing moves.
        for (std::size_t pass = 1; pass < c.passes.size(); ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_TRUE(board.CollapseStep());
            EXPECT_EQ(PictureOf(board, rows), Joined(c.passes[pass]));
        }
        EXPECT_FALSE(board.CollapseStep());
        EXPECT_EQ(PictureOf(board, rows), Joined(c.passes.back()));
    }
}

TEST(ClearTest, CollapseMovesABlockFromTheTopRow) {
    Board board(8, 14, 7);
    // The block sits right under the top wall with one gap at row 2. When it falls, row 1 must
    // become empty and not take over the wall from row 0.
    board.SetCell(6, 1, 3);
    for (std::int32_t y = 3; y <= 14; ++y) {
        board.SetCell(6, y, static_cast<std::uint8_t>(y % 2 + 1));
    }
    EXPECT_TRUE(board.CollapseStep());
    EXPECT_EQ(board.GetCell(6, 1), Empty);
    EXPECT_EQ(board.GetCell(6, 2), 3);
    EXPECT_FALSE(board.CollapseStep());
}

TEST(ClearTest, SwapColoursExchangesTheTwoDrawnColoursOnly) {
    const std::vector<std::string> well = {"1234567.", "7654321.", "..2..5.."};
    // Many seeds give varied pairs. If both draws are the same colour, the well must stay as it
    // is.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Board board(8, 14, 7);
        DrawWell(board, well);
        // Both bricks hold only colours 2 and 5, which the swap must leave alone even when it
        // draws one of them, since it works on the grid only.
        board.SetCurrentColours(2, 5, 2);
        board.SetNextColours(5, 2, 5);
        std::srand(seed);
        const auto first = static_cast<std::uint8_t>(std::rand() % 7 + 1);
        const auto second = static_cast<std::uint8_t>(std::rand() % 7 + 1);
        // Seeding again makes SwapColours draw the same two values that were just read.
        std::srand(seed);
        const auto drawn = board.SwapColours();
        ASSERT_EQ(drawn.first, first);
        ASSERT_EQ(drawn.second, second);

        Board expected(8, 14, 7);
        DrawWell(expected, well);
        for (std::int32_t y = 0; y <= 15; ++y) {
            for (std::int32_t x = 0; x <= 9; ++x) {
                std::uint8_t value = expected.GetCell(x, y);
                // The two tests must exclude each other, or a cell just changed from first to
                // second would be changed straight back.
                if (value == first) {
                    value = second;
                } else if (value == second) {
                    value = first;
                }
                // The loops include the border, so wall cells have to come through the swap
                // unchanged too.
                ASSERT_EQ(board.GetCell(x, y), value) << x << "," << y;
            }
        }
        EXPECT_EQ(board.GetCurrentBrick().cells[1].colour, 5);
        EXPECT_EQ(board.GetNextBrick().cells[1].colour, 2);
    }
}

TEST(ClearTest, SwapColoursDrawsFromTheNextColourCount) {
    Board board(8, 14, 7);
    // The board has seven colours, but the swap must follow this lower count and draw only 1 or 2.
    board.SetNextColourCount(2);
    for (int i = 0; i < 100; ++i) {
        const auto [first, second] = board.SwapColours();
        ASSERT_GE(first, 1);
        ASSERT_LE(first, 2);
        ASSERT_GE(second, 1);
        ASSERT_LE(second, 2);
    }
}

} // namespace
