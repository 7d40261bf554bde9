#include "engine/Board.h"
#include "engine/HeadlessLevels.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Whole games with random moves; every operation is followed by a check of the invariants that
// the view and play control rely on.
class SoakGame {
public:
    explicit SoakGame(unsigned seed) : player(seed) {
        std::srand(seed);
        board.Reset(5);
    }

    // Returns the number of engine operations run.
    int Play() {
        int operations = 0;
        while (board.GetPhase() != PhaseGameOver && operations < 200000 &&
               !testing::Test::HasFatalFailure()) {
            if (player.Move(board)) {
                ++operations;
                Check("move");
            }
            const std::int32_t before = board.GetPhase();
            player.Step(board);
            ++operations;
            if (before == PhaseLanded) {
                ++landings;
            }
            if (player.Swapped()) {
                Check("swap");
            }
            Check("step from " + std::to_string(before));
        }
        return operations;
    }

    std::int32_t Landings() const { return landings; }

private:
    void Check(const std::string& what) {
        SCOPED_TRACE(what);
        const std::int32_t phase = board.GetPhase();
        ASSERT_TRUE((phase >= PhaseNewBrick && phase <= PhaseCollapse) || phase == PhaseGameOver)
            << phase;
        const bool marksAllowed = phase == PhaseClear || phase == PhaseChainClear;
        std::int32_t blocks = 0;
        for (std::int32_t y = 0; y <= 15; ++y) {
            for (std::int32_t x = 0; x <= 9; ++x) {
                const std::uint8_t cell = board.GetCell(x, y);
                if (x == 0 || x == 9 || y == 0 || y == 15) {
                    ASSERT_EQ(cell, Wall) << x << "," << y;
                } else {
                    ASSERT_LE(cell, 7) << x << "," << y;
                    blocks += cell != Empty;
                }
                if (!marksAllowed) {
                    ASSERT_EQ(board.GetMark(x, y), Unmarked) << x << "," << y;
                }
            }
        }
        ASSERT_GE(board.GetRemovedTotal(), score);
        score = board.GetRemovedTotal();
        // Every landed brick adds three blocks and every removal takes its cells away; a written
        // brick that is still falling has put its three in already.
        const bool inFlight = phase == PhaseFalling || phase == PhaseLanded;
        const std::int32_t pending = (player.Written() && inFlight) ? 3 : 0;
        ASSERT_EQ(blocks, 3 * landings + pending - score);
    }

    Board board{8, 14, 7};
    HeadlessPlayer player;
    std::int32_t score = 0;
    std::int32_t landings = 0;
};

TEST(SoakTest, RandomGamesKeepTheWellConsistent) {
    long landings = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE(seed);
        SoakGame game(seed);
        game.Play();
        landings += game.Landings();
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(landings, 2000);
}

} // namespace
