#pragma once

#include "engine/Board.h"

// One of a player's moves on the falling brick, chosen by the low bits of choice: left, right,
// cycle, step down, drop, or nothing. Headless games (tests, benchmarks, tools) play with it.
// Returns true when the move wrote the brick into the well.
inline bool ApplyRandomMove(Board& board, unsigned choice) {
    switch (choice % 6) {
    case 0:
        board.MoveLeft();
        return false;
    case 1:
        board.MoveRight();
        return false;
    case 2:
        board.CycleColours(true);
        return false;
    case 3:
        return !board.StepDown();
    case 4:
        board.HardDrop();
        return true;
    default:
        return false;
    }
}
