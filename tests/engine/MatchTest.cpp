/*
 * Checks the engine's match search on small wells whose result is known in advance. The table
 * cases are drawn as text, searched, and read back as text, so one picture serves as both input
 * and expected marks. Further tests fill single diagonals, call the diagonal scans directly, and
 * let runs extend into a border written with SetCell.
 */
#include "engine/Board.h"
#include "tests/engine/WellPicture.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// Lowercase letters in a picture are the cells that FindMatches must mark.
struct MatchCase {
    const char* name;
    // Drawn from the floor up, so a case with three strings fills rows 12 to 14. A letter sets its
    // colour and also demands the mark: b is a 2 that must end up marked.
    std::vector<std::string> well;
};

// Pads with empty rows below the given ones. DrawWell puts the last string on the floor, so with
// 14 strings the first one lands in row 1.
std::vector<std::string> FullWell(std::vector<std::string> top) {
    top.resize(14, "........");
    return top;
}

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, MarksExactlyTheRuns) {
    const MatchCase& c = GetParam();
    Board board(8, 14, 7);
    DrawWell(board, c.well);
    const std::string expected = Joined(c.well);
    // The expected answer comes from the picture itself: a single lowercase letter means that
    // FindMatches must return true.
    const bool anyRun = expected.find_first_of("abcdefghi") != std::string::npos;
    EXPECT_EQ(board.FindMatches(), anyRun);
    EXPECT_EQ(PictureOf(board, c.well.size()), expected);
    board.RemoveMarked();
    EXPECT_FALSE(board.FindMatches()) << "a removal leaves no run and no mark behind";
}

// Pairs, gaps and mixed colours check that nothing extra is marked. The cases at walls, floor and
// top row use the first and last places where a run of three fits, which a wrong limit on the
// starts would miss.
const MatchCase matchCases[] = {
    {"row of three", {"..aaa..."}},
    {"row pair", {"..11...."}},
    {"row run at the right wall", {"12121bbb"}},
    {"row run at the left wall", {"ccc12121"}},
    {"column of three", {"...e....", "...e....", "...e...."}},
    {"column pair", {"........", "...5....", "...5...."}},
    {"down-right", {"..b.....", "..3b....", "..34b..."}},
    {"down-left", {"....c...", "...c4...", "..c45..."}},
    {"run of five is one run", {"1ddddd21"}},
    {"only the last three of AABAAA", {"112aaa.."}},
    {"gap between two pairs", {"11.11..."}},
    {"L of five", {"a.......", "a.......", "aaa....."}},
    {"cross of seven", {"...a....", ".aaaaa..", "...a...."}},
    {"no run anywhere", {"12121212", "34343434", "21212121", "43434343"}},
    {"down-right corner at the floor", {"a.......", "2a......", "23a....."}},
    {"down-left corner at the floor", {".......a", "......a2", ".....a32"}},
    {"down-right corner at the top", FullWell({".....a..", "......a.", ".......a"})},
    {"down-left corner at the top", FullWell({"..a.....", ".a......", "a......."})},
    {"column run reaching the top row", FullWell({"f.......", "f.......", "f......."})},
};

INSTANTIATE_TEST_SUITE_P(Runs, MatchTest, testing::ValuesIn(matchCases),
                         [](const testing::TestParamInfo<MatchCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs distinct names, so two cases must still differ after the
                             // replacement. "row of three" becomes row_of_three.
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

TEST(MatchTest, EmptyWellFindsNothing) {
    Board board(8, 14, 7);
    EXPECT_FALSE(board.FindMatches());
    EXPECT_EQ(PictureOf(board, 14), Joined(std::vector<std::string>(14, "........")));
}

TEST(MatchTest, EveryDiagonalOfThreeOrMoreIsScannedOnce) {
    // Fill one diagonal at a time with a single colour; each must be marked in full.
    for (std::int32_t d = -11; d <= 5; ++d) {
        SCOPED_TRACE("down-right " + std::to_string(d));
        Board board(8, 14, 7);
        std::int32_t length = 0;
        for (std::int32_t y = 1; y <= 14; ++y) {
            const std::int32_t x = y + d;
            if (x >= 1 && x <= 8) {
                board.SetCell(x, y, 2);
                ++length;
            }
        }
        ASSERT_GE(length, 3);
        EXPECT_TRUE(board.FindMatches());
        // The count equals length only if the whole diagonal was marked, not just three cells of
        // it.
        EXPECT_EQ(board.RemoveMarked(), length);
    }
    // Here s is x + y, from (3, 1) down to (1, 3) for 4, up to (8, 12) down to (6, 14) for 20.
    for (std::int32_t s = 4; s <= 20; ++s) {
        SCOPED_TRACE("down-left " + std::to_string(s));
        Board board(8, 14, 7);
        std::int32_t length = 0;
        for (std::int32_t y = 1; y <= 14; ++y) {
            const std::int32_t x = s - y;
            if (x >= 1 && x <= 8) {
                board.SetCell(x, y, 6);
                ++length;
            }
        }
        ASSERT_GE(length, 3);
        EXPECT_TRUE(board.FindMatches());
        EXPECT_EQ(board.RemoveMarked(), length);
    }
}

TEST(MatchTest, DiagonalScansAcceptAnyCellOfTheirDiagonal) {
    Board board(8, 14, 7);
    DrawWell(board, {"3.......", ".3......", "..3....."});
    // The cell (2, 13) is the middle of the drawn run, so the scan has to find the beginning of
    // the diagonal itself.
    EXPECT_TRUE(board.ScanDownRight(2, 13));
    board.RemoveMarked();
    DrawWell(board, {"..4.....", ".4......", "4......."});
    EXPECT_TRUE(board.ScanDownLeft(2, 13));
}

// Tests and tools may write the border with SetCell: a run that begins inside may then reach
// into the border, but the walk ends at the grid's edge. Each case also writes the cell that lies
// just past the edge in memory (the next row's first cell, or nothing at all), which must stay
// unmarked.
TEST(MatchTest, RunsIntoAWrittenBorderEndAtTheGridsEdge) {
    struct Cell {
        std::int32_t x;
        std::int32_t y;
    };
    struct Case {
        const char* name;
        std::vector<Cell> run;
        // Cells in the run's colour that must stay unmarked. With 10 cells to a grid row, (9, 14)
        // is at 149 and (0, 15) at 150, the next step of a row scan; from (9, 6) at 69 a
        // down-right step of 11 lands on (0, 8) at 80.
        std::vector<Cell> unmarked;
    };
    const Case cases[] = {
        {"column into the floor", {{3, 12}, {3, 13}, {3, 14}, {3, 15}}, {}},
        {"row into the right wall", {{6, 14}, {7, 14}, {8, 14}, {9, 14}}, {{0, 15}}},
        {"down-right into the corner", {{6, 12}, {7, 13}, {8, 14}, {9, 15}}, {}},
        {"down-left into the left wall", {{3, 12}, {2, 13}, {1, 14}, {0, 15}}, {}},
        {"down-right into the right wall", {{6, 3}, {7, 4}, {8, 5}, {9, 6}}, {{0, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(8, 14, 7);
        for (const Cell& cell : c.run) {
            board.SetCell(cell.x, cell.y, 5);
        }
        for (const Cell& cell : c.unmarked) {
            board.SetCell(cell.x, cell.y, 5);
        }
        EXPECT_TRUE(board.FindMatches());
        // Goes over the whole grid with its border, so a stray mark anywhere fails.
        for (std::int32_t y = 0; y <= 15; ++y) {
            for (std::int32_t x = 0; x <= 9; ++x) {
                const bool inRun = std::any_of(c.run.begin(), c.run.end(), [&](const Cell& cell) {
                    return cell.x == x && cell.y == y;
                });
                EXPECT_EQ(board.GetMark(x, y), inRun ? Marked : Unmarked) << x << ", " << y;
            }
        }
    }
}

} // namespace
