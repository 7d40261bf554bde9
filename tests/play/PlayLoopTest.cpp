/*
 * Checks the play loop through the calls it makes on the recording host. A typical test brings the
 * well to a known state, clears the record, then fires one tick or makes one request and compares
 * the exact list of calls. The host keeps its own clock in microseconds, which ticks, sounds and
 * pauses move on, so durations can be compared exactly. Tests that play several games in a loop
 * end each one with SetRunning(false), because a start is refused while a game runs.
 */
#include "tests/play/PlayFixture.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

const std::vector<std::string> emptyWell(14, "........");

TEST_F(PlayTest, StartResetsTheGameAndStartsTheTimer) {
    DrawWell(board(), {"12341234"});
    play.SetPaused(true);
    // Calls SetRunning directly, because the fixture's Start would clear the very calls compared
    // here.
    ASSERT_TRUE(play.SetRunning(true));
    EXPECT_EQ(host.Calls(),
              (Calls{"compose", "invalidate", "sound 131", "timer off", "focus", "timer 1000"}));
    EXPECT_TRUE(play.IsRunning());
    EXPECT_FALSE(play.IsBrickVisible());
    EXPECT_FALSE(play.IsPaused());
    EXPECT_EQ(play.GetInterval(), 1000);
    EXPECT_EQ(play.GetLevel(), 1);
    EXPECT_EQ(board().GetPhase(), PhaseNewBrick);
    EXPECT_EQ(board().GetNextColourCount(), 5);
    EXPECT_EQ(PictureOf(board(), 14), Joined(emptyWell));

    host.ClearCalls();
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(host.nowUs, 1000000) << "the first brick enters a full interval after the start";
    EXPECT_EQ(host.Calls(), (Calls{"focus", "preview", "post 11 24301", "compose", "invalidate"}));
    EXPECT_EQ(host.messages, std::vector<std::uint32_t>{WM_GAMENOTIFY});
    EXPECT_TRUE(play.IsBrickVisible());
}

TEST_F(PlayTest, CancelEmptiesTheWellAtOnceAndPostsNothing) {
    Start();
    PlaceOnFloor(2, 1, 2, 3);
    // This tick lands the brick, so its bottom colour 3 is written at (2, 14) and the cancel has
    // something to empty.
    host.FireTimer();
    ASSERT_EQ(board().GetCell(2, 14), 3);
    host.ClearCalls();
    ASSERT_TRUE(play.SetRunning(false));
    EXPECT_EQ(host.Calls(), (Calls{"compose", "invalidate", "sound 134", "timer off"}));
    EXPECT_FALSE(play.IsRunning());
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(PictureOf(board(), 14), Joined(emptyWell));
    // ClearCalls leaves the notifications alone, so this count covers the whole game.
    EXPECT_EQ(host.notifications.size(), 1U) << "only the brick's entry was posted";
}

// Each case gets its own host and control, so no state leaks from one request into the next. A
// refusal has to show in four ways: a false result, no host call, unchanged flags and an untouched
// well.
TEST_F(PlayTest, RequestsMatchingTheStateAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        bool running;
        bool paused;
        bool (*request)(PlayControl&);
    };
    const Case cases[] = {
        {"start while running", true, false, [](PlayControl& p) { return p.SetRunning(true); }},
        {"cancel while idle", false, false, [](PlayControl& p) { return p.SetRunning(false); }},
        {"pause while idle", false, false, [](PlayControl& p) { return p.SetPaused(true); }},
        {"continue while idle", false, false, [](PlayControl& p) { return p.SetPaused(false); }},
        {"pause while paused", true, true, [](PlayControl& p) { return p.SetPaused(true); }},
        {"continue while running", true, false, [](PlayControl& p) { return p.SetPaused(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost fake;
        PlayControl control(fake, WM_GAMENOTIFY, true);
        fake.Attach(control);
        control.OnCreate();
        if (c.running) {
            control.SetRunning(true);
            fake.FireTimer();
        }
        // Pausing is accepted only in a running game, so this has to follow the start.
        if (c.paused) {
            control.SetPaused(true);
        }
        // A marker block: a request that reset the game after all would empty the well and lose
        // it.
        control.GetBoardForSetup().SetCell(1, 14, 2);
        const std::uint8_t flags = control.GetFlags();
        fake.ClearCalls();
        EXPECT_FALSE(c.request(control));
        EXPECT_EQ(fake.Calls(), Calls{});
        EXPECT_EQ(control.GetFlags(), flags);
        EXPECT_EQ(control.GetBoard().GetCell(1, 14), 2);
    }
}

TEST_F(PlayTest, PauseStopsTheTimerAndContinueWaitsAFullInterval) {
    Start();
    host.FireTimer();
    host.ClearCalls();
    ASSERT_TRUE(play.SetPaused(true));
    EXPECT_EQ(host.Calls(), (Calls{"timer off"}));
    // With the timer off there is no tick to deliver, and the host says so by returning false.
    EXPECT_FALSE(host.FireTimer());
    // Five seconds pass during the pause. The next tick is still due one full interval after the
    // continue, so neither the time left before the pause nor the pause itself counts.
    host.nowUs += 5000000;
    host.ClearCalls();
    ASSERT_TRUE(play.SetPaused(false));
    EXPECT_EQ(host.Calls(), (Calls{"timer 1000"}));
    EXPECT_EQ(host.nextTickUs, host.nowUs + 1000000);

    // A game cancelled while paused starts again unpaused.
    play.SetPaused(true);
    play.SetRunning(false);
    play.SetRunning(true);
    EXPECT_FALSE(play.IsPaused());
    // A pause is refused when already paused, so its success confirms that the new game began
    // unpaused.
    EXPECT_TRUE(play.SetPaused(true));
}

TEST_F(PlayTest, OptionFlagsOnlySetTheirBit) {
    host.ClearCalls();
    play.SetShowGrid(true);
    play.SetSoundOn(false);
    EXPECT_TRUE(play.IsGridShown());
    EXPECT_FALSE(play.IsSoundOn());
    // Comparing the whole flag value, not single bits, shows that no other bit moved. Progressive
    // is there from the start, through the fixture's constructor argument.
    EXPECT_EQ(play.GetFlags(), PlayControl::Progressive | PlayControl::ShowGrid);
    play.SetShowGrid(false);
    EXPECT_EQ(play.GetFlags(), PlayControl::Progressive);
    // The options make no host call, so changing the grid does not redraw the well by itself.
    EXPECT_EQ(host.Calls(), Calls{});
}

TEST_F(PlayTest, LandingWithoutARunWaitsAndKeepsTheTimer) {
    struct Case {
        bool sound;
        const char* wait;
        std::int64_t waitUs;
    };
    for (const Case& c : {Case{true, "sound 135 wait", 435102}, Case{false, "pause 400", 400000}}) {
        SCOPED_TRACE(c.wait);
        Start(c.sound);
        PlaceOnFloor(4, 1, 2, 3);
        host.ClearCalls();
        // A tick first moves the clock to its due time, so whatever the clock shows beyond that is
        // the landing's wait alone.
        const std::int64_t due = host.nextTickUs;
        ASSERT_TRUE(host.FireTimer());
        // The well is presented before the wait, so the landed brick can be seen while the loop
        // blocks. There is no timer call in the list: without a removal the running timer is left
        // as it is.
        EXPECT_EQ(host.Calls(),
                  (Calls{"focus", "compose", "present", c.wait, "compose", "invalidate"}));
        EXPECT_EQ(host.nowUs - due, c.waitUs);
        EXPECT_TRUE(host.timerRunning);
        EXPECT_FALSE(play.IsBrickVisible());
        EXPECT_EQ(PictureOf(board(), 3), Joined({"...1....", "...2....", "...3...."}));
        play.SetRunning(false);
    }
}

TEST_F(PlayTest, RemovalWithTwoChainsPostsEachStepThenTheSum) {
    struct Case {
        bool sound;
        Calls expected;
    };
    // Code 12 carries the cells of one step and code 2 the sum, here 3 + 3 + 3 = 9. The timer goes
    // off once, after the first removal, and comes back only after the sum. Without sound the
    // landing waits 400 instead, while the removal sounds have no pause in their place.
    const Case cases[] = {
        {true,
         {"sound 135 wait", "post 12 3", "sound 136 wait", "timer off", "pause 200", "pause 200",
          "post 12 3", "sound 136 wait", "pause 200", "pause 200", "post 12 3", "sound 136 wait",
          "pause 200", "pause 200", "post 2 9", "timer 1000"}},
        {false,
         {"pause 400", "post 12 3", "timer off", "pause 200", "pause 200", "post 12 3", "pause 200",
          "pause 200", "post 12 3", "pause 200", "pause 200", "post 2 9", "timer 1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Start(c.sound);
        // The brick completes 1 1 1 on the floor; the fall lines up 5 5 5, then 6 6 6.
        DrawWell(board(), {".66.....", ".552....", ".115...."});
        // The brick makes the lowest rows 366, 6552 and 1115. Without 111 they fall to 3662 over
        // 6555; without 555 the floor reads 6662 with the 3 above it; without 666 the 3 drops,
        // leaving 3..2.
        PlaceOnFloor(1, 3, 6, 1);
        host.ClearCalls();
        ASSERT_TRUE(host.FireTimer());
        EXPECT_EQ(host.Calls({"sound", "pause", "post", "timer"}), c.expected);
        EXPECT_EQ(board().GetRemovedTotal(), 9);
        EXPECT_EQ(PictureOf(board(), 2), Joined({"........", "3..2...."}));
        EXPECT_EQ(board().GetPhase(), PhaseNewBrick);
        EXPECT_EQ(host.nextTickUs, host.nowUs + 1000000)
            << "the next brick enters a full interval after the sequence";
        play.SetRunning(false);
    }
}

TEST_F(PlayTest, EveryStepOfARemovalIsPresentedBeforeItsPause) {
    Start(false);
    PlaceOnFloor(1, 5, 5, 5);
    host.ClearCalls();
    host.FireTimer();
    // Nothing stands above the removed column, so one pause of 200 is enough here, where each step
    // of the chained removal, which leaves blocks to fall, has two. The closing compose and
    // invalidate belong to the tick itself.
    EXPECT_EQ(host.Calls(),
              (Calls{"focus", "compose", "present", "pause 400", "compose", "present", "compose",
                     "present", "post 12 3", "timer off", "compose", "present", "pause 200",
                     "post 2 3", "timer 1000", "compose", "invalidate"}));
}

TEST_F(PlayTest, BrickThatDoesNotFitIsShownForOneTickThenTheGameEnds) {
    struct Case {
        bool sound;
        Calls expected;
        std::int64_t blockedUs;
    };
    // Only sound 132 is waited for, so it alone accounts for the 1096825 microseconds; sound 133
    // plays on while the game ends. With sound off there is no wait at all.
    const Case cases[] = {
        {true,
         {"focus", "timer off", "sound 132 wait", "sound 133", "post 1 3", "compose", "invalidate"},
         1096825},
        {false, {"focus", "timer off", "post 1 3", "compose", "invalidate"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Start(c.sound);
        // A first removal of 3 cells gives the game a score, so that the final notification has a
        // value other than zero to carry.
        PlaceOnFloor(1, 5, 5, 5);
        host.FireTimer();
        ASSERT_EQ(board().GetRemovedTotal(), 3);
        // The picture fills column 4 from row 3 to 14. A brick enters on rows 1 to 3, so its
        // lowest cell is blocked. The colours alternate so that no three in a row match.
        DrawWell(board(), {"...1....", "...2....", "...1....", "...2....", "...1....", "...2....",
                           "...1....", "...2....", "...1....", "...2....", "...1....", "...2...."});
        host.ClearCalls();
        // The blocked brick is still announced and shown, and the game keeps running for one more
        // tick; only that tick stops the timer and posts the end.
        host.FireTimer();
        EXPECT_EQ(board().GetPhase(), PhaseGameOver);
        EXPECT_EQ(host.Calls({"post"}), Calls{"post 11 24301"});
        EXPECT_TRUE(play.IsBrickVisible());
        EXPECT_TRUE(play.IsRunning());

        host.ClearCalls();
        const std::int64_t due = host.nextTickUs;
        ASSERT_TRUE(host.FireTimer());
        EXPECT_EQ(host.Calls(), c.expected);
        EXPECT_EQ(host.nowUs - due, c.blockedUs);
        EXPECT_FALSE(play.IsRunning());
        EXPECT_FALSE(play.IsBrickVisible());
        EXPECT_FALSE(host.FireTimer());
        EXPECT_EQ(board().GetCell(4, 3), 1) << "the well keeps its final contents";
        EXPECT_FALSE(play.SetPaused(true));
        EXPECT_TRUE(play.SetRunning(true)) << "a new game can start after game over";
        play.SetRunning(false);
    }
}

TEST_F(PlayTest, TimerWithAnotherIdOnlyRedraws) {
    Start();
    host.FireTimer();
    const BrickPosition before = board().GetPosition();
    host.ClearCalls();
    // Goes past the host's timer and calls the handler directly with an id that is not the game's.
    // The brick keeps its row, so a foreign timer cannot speed up the fall.
    play.OnTimer(2);
    EXPECT_EQ(host.Calls(), (Calls{"compose", "invalidate"}));
    EXPECT_EQ(board().GetPosition().row, before.row);
    EXPECT_EQ(board().GetPhase(), PhaseFalling);
}

TEST_F(PlayTest, DestroyStopsTheTimerAndCreateResetsWithAllColours) {
    Start();
    play.OnDestroy();
    EXPECT_FALSE(host.timerRunning);
    play.OnCreate();
    // Creating the window allows all 7 colours; starting a game is what lowers the count to 5.
    EXPECT_EQ(board().GetNextColourCount(), 7);
    EXPECT_EQ(play.GetSoundIds(), (std::array<std::uint32_t, 6>{131, 134, 136, 135, 132, 133}));
    EXPECT_EQ(play.GetNotifyMessage(), 32770U);
}

} // namespace
