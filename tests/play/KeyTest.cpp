/*
 * Checks what key presses do to the falling brick and which host calls they cause, in order. Tests
 * set up a well, bring in a brick, clear the recorded calls and then press a key, so that the
 * record holds only that key's effects. Columns run from 1 to 8 and rows from 1 down to 14, and a
 * brick's position is that of its top cell. A key that is accepted returns true and redraws even
 * when the brick cannot move; a refused key returns false and leaves no trace.
 */
#include "tests/play/PlayFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
constexpr std::uint32_t Space = VK_SPACE;
constexpr std::uint32_t Left = VK_LEFT;
constexpr std::uint32_t Up = VK_UP;
constexpr std::uint32_t Right = VK_RIGHT;
constexpr std::uint32_t Down = VK_DOWN;

// In the two block cases the brick covers rows 12 to 14 of column 4. The block on the left lies in
// row 12 beside its top cell, the one on the right in row 14 beside its bottom cell, so checking a
// single cell of the brick would not be enough.
TEST_F(PlayTest, KeysMoveTheFallingBrickAndAreShownAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> well;
        std::int8_t column;
        std::int8_t row;
        std::uintptr_t key;
        std::int8_t columnAfter;
        std::int8_t rowAfter;
        // True where the brick changes; a blocked move or a key without action is still composed
        // and presented, but not invalidated.
        bool invalidates;
    };
    const std::vector<Case> cases = {
        {"left", {}, 4, 1, Left, 3, 1, true},
        {"right", {}, 4, 1, Right, 5, 1, true},
        {"left against the wall", {}, 1, 5, Left, 1, 5, false},
        {"right against the wall", {}, 8, 5, Right, 8, 5, false},
        {"left against a block", {"..1.....", "........", "........"}, 4, 12, Left, 4, 12, false},
        {"right against a block", {"........", "........", "....1..."}, 4, 12, Right, 4, 12, false},
        {"down", {}, 4, 1, Down, 4, 2, true},
        {"up rotates in place", {}, 4, 1, Up, 4, 1, true},
        {"key code in the low 16 bits", {}, 4, 1, 0x10000 | Left, 3, 1, true},
        {"a key without action", {}, 4, 1, 0x41, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        EnterBrick(1, 2, 3);
        DrawWell(board(), c.well);
        board().SetPosition(c.column, c.row);
        host.ClearCalls();
        EXPECT_TRUE(play.OnKeyDown(c.key));
        EXPECT_EQ(board().GetPosition().column, c.columnAfter);
        EXPECT_EQ(board().GetPosition().row, c.rowAfter);
        Calls expected = {"compose", "present"};
        if (c.invalidates) {
            expected.insert(expected.begin(), "invalidate");
        }
        EXPECT_EQ(host.Calls(), expected);
        // Ends this game so that the next case starts a new one.
        play.SetRunning(false);
    }
}

// The top colour wraps round to the bottom: 1, 2, 3 becomes 2, 3, 1.
TEST_F(PlayTest, UpArrowMovesEveryColourOneCellUp) {
    Start();
    EnterBrick(1, 2, 3);
    play.OnKeyDown(Up);
    const Brick& brick = board().GetCurrentBrick();
    EXPECT_EQ(brick.cells[0].colour, 2);
    EXPECT_EQ(brick.cells[1].colour, 3);
    EXPECT_EQ(brick.cells[2].colour, 1);
}

// The brick enters in column 4, so three of the six repeats move it to columns 3, 2 and 1. The
// other three meet the wall: they are still accepted but invalidate nothing.
TEST_F(PlayTest, HeldLeftArrowMovesOneColumnPerRepeatUntilTheWall) {
    Start();
    EnterBrick(1, 2, 3);
    host.ClearCalls();
    for (int repeat = 0; repeat < 6; ++repeat) {
        EXPECT_TRUE(play.OnKeyDown(Left));
    }
    EXPECT_EQ(board().GetPosition().column, 1);
    EXPECT_EQ(host.Calls({"invalidate"}).size(), 3U);
}

TEST_F(PlayTest, KeysAreRefusedWhenNoBrickMayMove) {
    struct Case {
        const char* name;
        std::function<void(PlayTest&)> setup;
    };
    const std::vector<Case> cases = {
        {"before the first game", [](PlayTest&) {}},
        {"after the start, before the first brick", [](PlayTest& t) { t.Start(); }},
        {"paused",
         [](PlayTest& t) {
             t.Start();
             t.host.FireTimer();
             t.play.SetPaused(true);
         }},
        {"between a landing and the next brick",
         [](PlayTest& t) {
             t.Start();
             // The brick already rests on the floor, so the next tick lands it and the game waits
             // for a new one.
             t.PlaceOnFloor(4, 1, 2, 3);
             t.host.FireTimer();
         }},
        {"after game over",
         [](PlayTest& t) {
             t.Start();
             for (std::int32_t y = 3; y <= 14; ++y) {
                 t.board().SetCell(4, y, static_cast<std::uint8_t>(y % 2 + 1));
             }
             // The first tick brings in a brick that overlaps the block in row 3. That brick still
             // answers keys, so a second tick is needed to end the game.
             t.host.FireTimer();
             t.host.FireTimer();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a fresh fixture of its own.
        struct Fresh : PlayTest {
            // The fixture is abstract until TestBody() is defined. GoogleTest does not run this
            // object, so neither this body nor SetUp() is called for it.
            void TestBody() override {}
        } fresh;
        c.setup(fresh);
        // Taken after the setup, so that the comparisons below show only what the keys changed.
        const std::string well = PictureOf(fresh.board(), 14);
        const BrickPosition position = fresh.board().GetPosition();
        fresh.host.ClearCalls();
        for (std::uint32_t key : {Space, Left, Up, Right, Down}) {
            EXPECT_FALSE(fresh.play.OnKeyDown(key)) << key;
        }
        EXPECT_EQ(fresh.host.Calls(), Calls{});
        EXPECT_EQ(PictureOf(fresh.board(), 14), well);
        EXPECT_EQ(fresh.board().GetPosition().column, position.column);
        EXPECT_EQ(fresh.board().GetPosition().row, position.row);
    }
}

// Down on a brick that cannot fall writes its cells into the well at once, but the landing waits
// for the next tick. In between the phase is still falling and the brick still visible, yet it
// must not move, or it would part from the cells already written.
TEST_F(PlayTest, BrickWrittenByTheDownArrowAnswersNoKeyUntilItLands) {
    Start();
    PlaceOnFloor(4, 1, 2, 3);
    host.ClearCalls();
    EXPECT_TRUE(play.OnKeyDown(Down));
    EXPECT_EQ(host.Calls(), (Calls{"compose", "present"}));
    EXPECT_EQ(PictureOf(board(), 3), Joined({"...1....", "...2....", "...3...."}));
    EXPECT_EQ(board().GetPhase(), PhaseFalling);
    EXPECT_TRUE(play.IsBrickVisible());

    host.ClearCalls();
    for (std::uint32_t key : {Left, Right, Up, Down, Space}) {
        EXPECT_FALSE(play.OnKeyDown(key)) << key;
    }
    EXPECT_EQ(host.Calls(), Calls{});
    EXPECT_EQ(board().GetPosition().column, 4);
    EXPECT_EQ(board().GetCurrentBrick().cells[0].colour, 1);

    host.FireTimer();
    // The tick completes the landing without adding the brick a second time: the topmost occupied
    // row is 12, three cells above the floor.
    EXPECT_EQ(PictureOf(board(), 3), Joined({"...1....", "...2....", "...3...."}));
    EXPECT_EQ(board().TopmostOccupiedRow(), 12);
    EXPECT_EQ(board().GetPhase(), PhaseNewBrick);
    EnterBrick(4, 5, 6);
    EXPECT_TRUE(play.OnKeyDown(Left)) << "the next brick answers again";
}

TEST_F(PlayTest, SpaceBarDropsAndLandsWithinTheKeyPress) {
    Start();
    EnterBrick(1, 2, 3);
    host.ClearCalls();
    const std::int64_t pressed = host.nowUs;
    EXPECT_TRUE(play.OnKeyDown(Space));
    // "send timer" runs the landing inside the key press, after the regular timer was stopped. The
    // calls from "focus" on belong to that landing, and the timer starts again only at the end.
    EXPECT_EQ(host.Calls(),
              (Calls{"invalidate", "compose", "present", "timer off", "send timer", "focus",
                     "sound 135 wait", "compose", "invalidate", "timer 1000"}));
    EXPECT_EQ(PictureOf(board(), 3), Joined({"...1....", "...2....", "...3...."}));
    EXPECT_EQ(board().GetPhase(), PhaseNewBrick);
    EXPECT_FALSE(play.IsBrickVisible());
    // Only the waited sound advances the virtual clock. The next tick is due a full 1000 ms after
    // the sound has ended, not after the key press.
    EXPECT_EQ(host.nowUs - pressed, FakeHost::SoundLength(135));
    EXPECT_EQ(host.nextTickUs, host.nowUs + 1000000);
}

TEST_F(PlayTest, SpaceBarWithARemovalRestartsTheTimerAfterTheSequence) {
    Start(false);
    EnterBrick(2, 2, 2);
    host.ClearCalls();
    EXPECT_TRUE(play.OnKeyDown(Space));
    // Calls are chosen by their first word, so "send timer" is not among them. The timer stays off
    // through both pauses, 600 ms in all, and both restarts follow the last post.
    EXPECT_EQ(host.Calls({"timer", "post", "pause"}),
              (Calls{"timer off", "pause 400", "post 12 3", "timer off", "pause 200", "post 2 3",
                     "timer 1000", "timer 1000"}));
    EXPECT_EQ(board().GetRemovedTotal(), 3);
}

TEST_F(PlayTest, SpaceBarOnTheBrickThatDoesNotFitEndsTheGameOnce) {
    Start();
    // Column 4 is filled from row 3 down, so an entering brick, which needs rows 1 to 3, overlaps
    // one block. The alternating colours keep the column free of three equal cells in a row.
    for (std::int32_t y = 3; y <= 14; ++y) {
        board().SetCell(4, y, static_cast<std::uint8_t>(y % 2 + 1));
    }
    board().SetNextColours(5, 6, 7);
    host.FireTimer();
    ASSERT_EQ(board().GetPhase(), PhaseGameOver);
    EXPECT_TRUE(play.OnKeyDown(Up)) << "the topped-out brick still answers keys";
    host.ClearCalls();
    EXPECT_TRUE(play.OnKeyDown(Space));
    // The list holds a single "post 1 0" and ends without a timer start, so the game ends once and
    // no tick follows.
    EXPECT_EQ(host.Calls(), (Calls{"invalidate", "compose", "present", "timer off", "send timer",
                                   "focus", "timer off", "sound 132 wait", "sound 133", "post 1 0",
                                   "compose", "invalidate"}));
    // Up turned 5, 6, 7 into 6, 7, 5, so row 1 gets 6 and row 3 gets 5 in place of the block's 2.
    EXPECT_EQ(board().GetCell(4, 1), 6);
    EXPECT_EQ(board().GetCell(4, 3), 5) << "written over the block it overlaps";
    EXPECT_FALSE(play.IsRunning());
    EXPECT_FALSE(host.FireTimer());
}

} // namespace
