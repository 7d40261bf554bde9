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
    const BrickPosition at = board.GetPosition();
    return board.GetCell(at.column, at.row) != Empty;
}

// Follows the notifications of one game and checks that they come in an order the main window
// can rely on: a brick enters, its landing may post removals and then their sum, the game ends
// once with the final score.
class NotificationOrder {
public:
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
    std::int32_t removedInSequence = 0;
};

TEST(WholeGameTest, RandomKeysFromStartToGameOver) {
    const std::uint32_t keys[] = {PlayControl::VK_LEFT, PlayControl::VK_RIGHT, PlayControl::VK_UP,
                                  PlayControl::VK_DOWN, PlayControl::VK_SPACE, 0x41};
    std::int64_t totalScore = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        std::minstd_rand random(seed);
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

        for (int tick = 0; tick < 100000 && play.IsRunning(); ++tick) {
            // A few key presses between ticks; slow keys let some bricks fall to the floor.
            const int presses = static_cast<int>(random() % 4);
            for (int i = 0; i < presses && play.IsRunning(); ++i) {
                const std::uint32_t key = keys[random() % 6];
                const std::int32_t before = CountBlocks(board);
                const bool written = board.GetPhase() == PhaseFalling && BrickIsWritten(board);
                const bool handled = play.OnKeyDown(key);
                const bool mayWrite =
                    handled && (key == PlayControl::VK_SPACE || key == PlayControl::VK_DOWN);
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
    EXPECT_GT(totalScore, 0);
}

} // namespace
