#pragma once

#include "play/PlayControl.h"
#include "tests/engine/WellPicture.h"
#include "tests/play/FakeHost.h"

#include <gtest/gtest.h>

// A game view's play control on the recording host, window created, no game running.
class PlayTest : public testing::Test {
public:
    PlayTest() {
        host.Attach(play);
        play.OnCreate();
    }

    void Start(bool sound = true) {
        play.SetSoundOn(sound);
        play.SetRunning(true);
        host.ClearCalls();
    }

    // The next tick brings in a brick of these colours at (4, 1).
    void EnterBrick(std::uint8_t top, std::uint8_t middle, std::uint8_t bottom) {
        board().SetNextColours(top, middle, bottom);
        ASSERT_EQ(board().GetPhase(), PhaseNewBrick);
        ASSERT_TRUE(host.FireTimer());
        ASSERT_EQ(board().GetPhase(), PhaseFalling);
    }

    // Brings in a brick and puts it on rows 12 to 14 of the column, so the next tick lands it.
    void PlaceOnFloor(std::int8_t column, std::uint8_t top, std::uint8_t middle,
                      std::uint8_t bottom) {
        EnterBrick(top, middle, bottom);
        board().SetPosition(column, 12);
    }

    Board& board() { return play.GetBoardForSetup(); }

    FakeHost host;
    PlayControl play{host, WM_GAMENOTIFY, true};
};
