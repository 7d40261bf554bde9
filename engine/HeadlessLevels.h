#pragma once

#include "engine/Board.h"

#include <cstdint>

// The level rules that play control applies, for headless games (tests, benchmarks, tools) that
// drive the Board with Step alone: when a landing's removals are over, the level follows the
// score, next bricks take level + 4 colours, and from level 6 on two colours of the well swap.
class HeadlessLevels {
public:
    static constexpr std::int32_t CellsPerLevel = 50;

    // Call after every Step with the phase it returned. True when the step ended a landing and
    // the well's colours were swapped.
    bool AfterStep(Board& board, std::int32_t after) {
        // A landing ends when the next brick is due, whatever it removed; no other step makes
        // it due.
        if (after != PhaseNewBrick) {
            return false;
        }
        const std::int32_t reached = board.GetRemovedTotal() / CellsPerLevel + 1;
        if (reached != level) {
            level = reached;
            board.SetNextColourCount(level + 4);
        }
        if (level <= 5) {
            return false;
        }
        board.SwapColours();
        return true;
    }

    std::int32_t Level() const { return level; }

private:
    std::int32_t level = 1;
};
