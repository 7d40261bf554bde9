/*
 * Plays a hundred seeded games from start to game over through the play control, with a fake host
 * that records notifications and fires the timer by hand. Between ticks a Player picks keys from
 * the state of the board. After each tick the new notifications go through NotificationOrder,
 * whose brick count tells the Player when to choose again and lets the test balance the blocks in
 * the well against bricks landed and cells removed.
 */
#include "play/PlayControl.h"
#include "tests/play/FakeHost.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

std::int32_t CountBlocks(const Board& board) {
    std::int32_t blocks = 0;
    for (std::int32_t y = 1; y <= board.GetHeight(); ++y) {
        for (std::int32_t x = 1; x <= board.GetWidth(); ++x) {
            blocks += board.GetCell(x, y) != Empty;
        }
    }
    return blocks;
}

// True when the falling brick's colours already stand in the cells under it.
bool BrickIsWritten(const Board& board) {
    // One cell answers for all three, since a brick is written whole.
    const BrickPosition at = board.GetPosition();
    return board.GetCell(at.column, at.row) != Empty;
}

// Follows the notifications of one game and checks that they come in an order the main window
// can rely on: a brick enters, its landing may post removals and then their sum, the game ends
// once with the final score.
class NotificationOrder {
public:
    // The score argument counts only at game over. A failed assertion leaves just this function,
    // so the caller has to ask for fatal failures itself.
    void Check(const FakeHost::Notification& n, std::int32_t score) {
        ASSERT_FALSE(over) << "nothing follows game over";
        switch (n.code) {
        case NOTIFY_NEXTBRICK:
            ASSERT_EQ(removedInSequence, 0) << "a removal sequence was left without its score";
            ASSERT_EQ(n.value, FakeHost::PreviewHandle);
            ++bricks;
            break;
        case NOTIFY_REMOVED:
            ASSERT_GT(bricks, 0);
            ASSERT_GE(n.value, 3);
            removedInSequence += n.value;
            break;
        case NOTIFY_SCORE:
            ASSERT_GT(removedInSequence, 0) << "a score with no removal before it";
            // The score is the sum of the removals since the last one: removals of 3 and 4 call
            // for a score of 7.
            ASSERT_EQ(n.value, removedInSequence);
            scored += n.value;
            removedInSequence = 0;
            break;
        case NOTIFY_GAMEOVER:
            ASSERT_EQ(removedInSequence, 0);
            ASSERT_EQ(n.value, score);
            ASSERT_EQ(scored, score);
            over = true;
            break;
        default:
            FAIL() << "unknown code " << n.code;
        }
    }

    bool over = false;
    std::int32_t bricks = 0;
    std::int32_t scored = 0;
    // Cells removed since the last score; a new brick or game over must find it at zero.
    std::int32_t removedInSequence = 0;
};

// Picks, for each new brick, the column and rotation whose drop removes the most cells (ties
// broken at random), so that games last long enough to climb levels; a share of the keys is
// pure noise.
class Player {
public:
    explicit Player(unsigned seed) : random(seed) {}

    std::uint32_t NextKey(const Board& board, bool newBrick) {
        if (newBrick) {
            Choose(board);
        }
        if (random() % 5 == 0) {
            return noise[random() % 6];
        }
        // The column is read afresh for each key, so a sideways noise key is made good later; a
        // noise VK_UP is not taken off rotations.
        const std::int32_t column = board.GetPosition().column;
        if (column < targetColumn) {
            return VK_RIGHT;
        }
        if (column > targetColumn) {
            return VK_LEFT;
        }
        if (rotations > 0) {
            --rotations;
            return VK_UP;
        }
        return random() % 3 == 0 ? VK_DOWN : VK_SPACE;
    }

    std::minstd_rand random;

private:
    // Three turns cover a brick of three cells, as a third cycle brings back the first order.
    // Starting at -1 lets a drop that removes nothing, 0, beat a column where the brick has no
    // place. Each tie is a coin toss against the current choice, so later ones are favoured: of
    // three equal drops the chances are 1/4, 1/4 and 1/2.
    void Choose(const Board& board) {
        std::int32_t best = -1;
        for (std::int32_t column = 1; column <= board.GetWidth(); ++column) {
            for (int turn = 0; turn < 3; ++turn) {
                const std::int32_t removed = Try(board, column, turn);
                if (removed > best || (removed == best && random() % 2 == 0)) {
                    best = removed;
                    targetColumn = column;
                    rotations = turn;
                }
            }
        }
    }

    // Works on a copy, since the drop and removal change the board. Overwriting every cell clears
    // what the last try left.
    std::int32_t Try(const Board& board, std::int32_t column, int turn) {
        for (std::int32_t y = 1; y <= board.GetHeight(); ++y) {
            for (std::int32_t x = 1; x <= board.GetWidth(); ++x) {
                scratch.SetCell(x, y, board.GetCell(x, y));
            }
        }
        const Brick& brick = board.GetCurrentBrick();
        scratch.SetCurrentColours(brick.cells[0].colour, brick.cells[1].colour,
                                  brick.cells[2].colour);
        for (int i = 0; i < turn; ++i) {
            scratch.CycleColours(true);
        }
        // Tests only the target column at the present row, not the way there, so a chosen column
        // may be out of reach.
        if (!scratch.CanPlace(column, board.GetPosition().row)) {
            return -1;
        }
        scratch.SetPosition(static_cast<std::int8_t>(column), board.GetPosition().row);
        scratch.HardDrop();
        scratch.FindMatches();
        return scratch.RemoveMarked();
    }

    static constexpr std::uint32_t noise[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SPACE, 0x41};
    // Must have the size of the board in play, whose width and height bound the copy.
    Board scratch{8, 14, 7};
    // Stands until the first brick is counted, as keys may be pressed before the first tick.
    std::int32_t targetColumn = 4;
    int rotations = 0;
};

TEST(WholeGameTest, RandomPlayFromStartToGameOver) {
    std::int64_t totalScore = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        // Repeats whatever is drawn from std::rand, so a failing seed can be run again.
        std::srand(seed);
        FakeHost host;
        PlayControl play(host, WM_GAMENOTIFY, true);
        host.Attach(play);
        play.OnCreate();
        play.SetSoundOn(seed % 2 == 0);
        ASSERT_TRUE(play.SetRunning(true));
        const Board& board = play.GetBoard();
        NotificationOrder order;
        std::size_t seen = 0;
        std::int32_t landed = 0;
        Player player(seed);
        std::int32_t bricksSeen = 0;

        // The limit turns a game that never ends into a failure below instead of a hang.
        for (int tick = 0; tick < 100000 && play.IsRunning(); ++tick) {
            // A few key presses between ticks; slow keys let some bricks fall to the floor.
            const int presses = static_cast<int>(player.random() % 4);
            for (int i = 0; i < presses && play.IsRunning(); ++i) {
                // True for the first key after a brick is counted, even if ticks without key
                // presses came between.
                const std::uint32_t key = player.NextKey(board, order.bricks != bricksSeen);
                bricksSeen = order.bricks;
                const std::int32_t before = CountBlocks(board);
                // Read before the key, which may itself write the brick.
                const bool written = board.GetPhase() == PhaseFalling && BrickIsWritten(board);
                const bool handled = play.OnKeyDown(key);
                const bool mayWrite = handled && (key == VK_SPACE || key == VK_DOWN);
                if (!mayWrite) {
                    ASSERT_EQ(CountBlocks(board), before) << "key " << key << " left a block";
                }
                if (written) {
                    ASSERT_FALSE(handled) << "a written brick answered key " << key;
                }
            }
            ASSERT_TRUE(host.FireTimer() || !play.IsRunning());

            for (; seen < host.notifications.size(); ++seen) {
                order.Check(host.notifications[seen], board.GetRemovedTotal());
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
            // Every brick but the one in play has landed and put its three cells in the well.
            landed = order.bricks - 1;
            if (board.GetPhase() == PhaseNewBrick) {
                landed = order.bricks;
            }
            if (board.GetPhase() == PhaseNewBrick || board.GetPhase() == PhaseFalling) {
                const std::int32_t inFlight =
                    board.GetPhase() == PhaseFalling && BrickIsWritten(board) ? 3 : 0;
                // With 5 bricks entered, the last still falling, and 6 cells removed, 3 * 4 - 6 =
                // 6 blocks stand, or 9 if the falling brick is written.
                ASSERT_EQ(CountBlocks(board), 3 * landed + inFlight - board.GetRemovedTotal());
            }
        }
        ASSERT_FALSE(play.IsRunning()) << "the game did not end";
        ASSERT_TRUE(order.over);
        EXPECT_EQ(board.GetPhase(), PhaseGameOver);
        EXPECT_FALSE(host.timerRunning);
        EXPECT_EQ(order.scored, board.GetRemovedTotal());
        totalScore += board.GetRemovedTotal();
    }
    // The first factor is the number of seeds, so the bound is over 50 cells a game.
    EXPECT_GT(totalScore, 100 * 50) << "the games should climb a few levels on average";
}

} // namespace
