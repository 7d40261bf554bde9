#include "engine/Board.h"
#include "engine/HeadlessLevels.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The rule of matches written out cell by cell, apart from the engine's search, as the reference
// it must agree with on every well: the same marks and the same answer. A line runs through the
// well's interior in one of four directions (right, down, down-right, down-left) and ends in the
// border cell after it. Every run of one colour along a line with three or more cells inside the
// well is marked, all of it, the border cell at its end included.
struct ReferenceWell {
    std::int32_t width;
    std::int32_t height;
    // Row by row with the one-cell border included, so (x, y) is at x + y * (width + 2); marks
    // uses the same layout.
    std::vector<std::uint8_t> cells;
    // Starts with the marks the board already has. The search only adds marks, so older ones stay
    // and take part in the comparison.
    std::vector<std::uint8_t> marks;

    explicit ReferenceWell(const Board& board)
        : width(board.GetWidth()), height(board.GetHeight()) {
        for (std::int32_t y = 0; y <= height + 1; ++y) {
            for (std::int32_t x = 0; x <= width + 1; ++x) {
                cells.push_back(board.GetCell(x, y));
                marks.push_back(board.GetMark(x, y));
            }
        }
    }

    static bool IsColour(std::uint8_t value) { return value != Empty && value != Wall; }

    std::size_t At(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x + y * (width + 2));
    }
    std::uint8_t& Cell(std::int32_t x, std::int32_t y) { return cells[At(x, y)]; }

    bool Inside(std::int32_t x, std::int32_t y) const {
        return x >= 1 && x <= width && y >= 1 && y <= height;
    }

    bool FindMatches() {
        struct Step {
            std::int32_t dx;
            std::int32_t dy;
        };
        constexpr Step directions[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
        bool found = false;
        for (const Step step : directions) {
            for (std::int32_t y = 1; y <= height; ++y) {
                for (std::int32_t x = 1; x <= width; ++x) {
                    if (Inside(x - step.dx, y - step.dy)) {
                        continue; // not the first cell of its line
                    }
                    std::vector<std::size_t> line;
                    std::int32_t cx = x;
                    std::int32_t cy = y;
                    while (Inside(cx, cy)) {
                        line.push_back(At(cx, cy));
                        cx += step.dx;
                        cy += step.dy;
                    }
                    const std::size_t inside = line.size();
                    line.push_back(At(cx, cy));
                    found = MarkRuns(line, inside) || found;
                }
            }
        }
        return found;
    }

    // The line's cells by index, the first `inside` of them inside the well.
    bool MarkRuns(const std::vector<std::size_t>& line, std::size_t inside) {
        bool found = false;
        for (std::size_t first = 0; first < line.size();) {
            const std::uint8_t value = cells[line[first]];
            std::size_t end = first + 1;
            while (end < line.size() && cells[line[end]] == value) {
                ++end;
            }
            if (IsColour(value) && std::min(end, inside) >= first + 3) {
                for (std::size_t k = first; k < end; ++k) {
                    marks[line[k]] = Marked;
                }
                found = true;
            }
            first = end;
        }
        return found;
    }
};

// The first cell, in reading order, whose mark differs; empty when all agree.
std::string FirstMarkDifference(const Board& board, const ReferenceWell& reference) {
    // The border is compared too, since a run may end in a border cell that was given a colour.
    for (std::int32_t y = 0; y <= reference.height + 1; ++y) {
        for (std::int32_t x = 0; x <= reference.width + 1; ++x) {
            const std::uint8_t expected =
                reference.marks[static_cast<std::size_t>(x + y * (reference.width + 2))];
            if (board.GetMark(x, y) != expected) {
                return "mark at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

// Random wells of every shape: few colours make long runs and crossings, many make few; a few
// cells hold Wall or high colour values; some wells have colour in the border, and the second
// search of each well runs over the marks of the first after some cells have changed.
TEST(MatchReferenceTest, RandomWellsGetTheReferenceMarks) {
    std::mt19937 random(19);
    auto below = [&random](std::int32_t n) { return static_cast<std::int32_t>(random() % n); };
    for (int round = 0; round < 20000; ++round) {
        // Every other well has the size used in play. The rest go down to 1 x 1, where no line has
        // room for three.
        const bool gameWell = round % 2 == 0;
        const std::int32_t width = gameWell ? 8 : 1 + below(20);
        const std::int32_t height = gameWell ? 14 : 1 + below(24);
        const std::int32_t colours = 1 + below(7);
        Board board(width, height, 7);
        auto randomValue = [&]() -> std::uint8_t {
            // Of 100 picks, 2 give Wall, 2 a value from 250 to 254, 26 Empty and 70 one of the
            // round's colours.
            const std::int32_t pick = below(100);
            if (pick < 2) {
                return Wall;
            }
            if (pick < 4) {
                return static_cast<std::uint8_t>(250 + below(5));
            }
            return pick < 30 ? std::uint8_t{Empty} : static_cast<std::uint8_t>(1 + below(colours));
        };
        // Wells fill from the floor up to a random level, as in play.
        const std::int32_t top = 1 + below(height + 1);
        // With top at height + 1 this writes nothing, so empty wells occur as well.
        for (std::int32_t y = top; y <= height; ++y) {
            for (std::int32_t x = 1; x <= width; ++x) {
                board.SetCell(x, y, randomValue());
            }
        }
        // These rounds are odd, so the wells have random shapes. One to four border cells get a
        // colour, either in a side column or in the top or bottom row.
        if (round % 8 == 1) {
            for (int k = below(4); k >= 0; --k) {
                const bool side = below(2) == 0;
                const std::int32_t x = side ? (below(2) == 0 ? 0 : width + 1) : below(width + 2);
                const std::int32_t y = side ? below(height + 2) : (below(2) == 0 ? 0 : height + 1);
                board.SetCell(x, y, static_cast<std::uint8_t>(1 + below(colours)));
            }
        }
        for (int search = 0; search < 2; ++search) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", search " << search << ", "
                                            << width << " x " << height);
            ReferenceWell reference(board);
            const bool expected = reference.FindMatches();
            ASSERT_EQ(board.FindMatches(), expected);
            ASSERT_EQ(FirstMarkDifference(board, reference), "");
            for (int k = below(6); k > 0; --k) {
                board.SetCell(1 + below(width), 1 + below(height), randomValue());
            }
        }
    }
}

// Whole seeded games with random moves and the level rules of play: wherever a step searches
// for matches, the marks and the phase it reaches are the reference's on the well it searched.
TEST(MatchReferenceTest, SeededGamesGetTheReferenceMarks) {
    std::int64_t searches = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        HeadlessPlayer player(seed);
        Board board(8, 14, 7);
        board.Reset(5);
        while (board.GetPhase() != PhaseGameOver) {
            const std::int32_t phase = board.GetPhase();
            player.Move(board);
            ReferenceWell reference(board);
            // The landing step writes the brick and searches in one go, so the copy made before it
            // lacks the brick. It is added here, leaving out cells above row 1.
            if (phase == PhaseLanded) {
                const BrickPosition at = board.GetPosition();
                for (const BrickCell& cell : board.GetCurrentBrick().cells) {
                    const std::int32_t y = at.row + cell.dy;
                    if (y >= 1) {
                        reference.Cell(at.column + cell.dx, y) = cell.colour;
                    }
                }
            }
            const std::int32_t next = player.Step(board);
            // A landing step searches each time; a collapse step does so only once it leaves the
            // collapse phase.
            const bool searched =
                phase == PhaseLanded || (phase == PhaseCollapse && next != PhaseCollapse);
            if (searched) {
                ++searches;
                // The collapse step may have changed cells before searching, so they are read
                // again. The marks stay those from before the step, because the board's now hold
                // the engine's result.
                if (phase == PhaseCollapse) {
                    reference.cells = ReferenceWell(board).cells;
                }
                const bool found = reference.FindMatches();
                const std::int32_t expected =
                    found ? (phase == PhaseLanded ? PhaseClear : PhaseChainClear) : PhaseNewBrick;
                ASSERT_EQ(next, expected);
                ASSERT_EQ(FirstMarkDifference(board, reference), "");
            }
        }
    }
    // Keeps the test from passing on hardly any comparisons: the 300 games must average more than
    // ten searches each.
    EXPECT_GT(searches, 3000);
}

} // namespace
