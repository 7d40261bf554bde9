#pragma once

#include "engine/Board.h"

#include <cstdint>

// The rules a game's level follows, for the game and for headless games alike. The level follows
// the score once a landing's removals are over: every CellsPerLevel removed cells raise it by
// one, and next bricks take level + 4 colours. Each change of level that reaches level 5 or more
// makes the bricks fall a quarter faster, however many levels it passed. From level 6 on, two
// colours of the well trade places after every landing.
class LevelRules {
public:
    static constexpr std::int32_t CellsPerLevel = 50;
    // Milliseconds between the falling brick's steps at the start of a game.
    static constexpr std::int32_t StartInterval = 1000;

    // Call when a landing's removals are over. True when the level changed.
    bool AfterRemovals(Board& board) {
        const std::int32_t reached = board.GetRemovedTotal() / CellsPerLevel + 1;
        if (reached == level) {
            return false;
        }
        level = reached;
        board.SetNextColourCount(level + 4);
        if (level > 4) {
            interval = (interval >> 1) + (interval >> 2);
        }
        return true;
    }

    // Call when a landing is over, its removals included. True when two colours of the well
    // traded places.
    bool AfterLanding(Board& board) const {
        if (level <= 5) {
            return false;
        }
        board.SwapColours();
        return true;
    }

    std::int32_t Level() const { return level; }
    std::int32_t Interval() const { return interval; }

private:
    std::int32_t level = 1;
    std::int32_t interval = StartInterval;
};
