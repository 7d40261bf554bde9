#pragma once

#include "engine/Board.h"

#include <array>
#include <cstdint>

// The moves a player makes on the falling brick. The keyboard, the gamepad and headless games
// (tests, benchmarks, tools) all move it through ApplyMove.
enum class BrickMove : std::uint8_t { Left, Right, Cycle, Down, Drop };

inline constexpr std::array<BrickMove, 5> BrickMoves{
    BrickMove::Left, BrickMove::Right, BrickMove::Cycle, BrickMove::Down, BrickMove::Drop};

struct MoveResult {
    // The move changed what the well shows.
    bool changed = false;
    // The move wrote the brick into the well: a blocked step down, or a drop. Moving it further
    // would leave a copy of its colours behind.
    bool written = false;
};

inline MoveResult ApplyMove(Board& board, BrickMove move) {
    switch (move) {
    case BrickMove::Left:
        return {board.MoveLeft(), false};
    case BrickMove::Right:
        return {board.MoveRight(), false};
    case BrickMove::Cycle:
        board.CycleColours(true);
        return {true, false};
    case BrickMove::Down: {
        const bool moved = board.StepDown();
        return {moved, !moved};
    }
    case BrickMove::Drop:
        board.HardDrop();
        return {true, true};
    }
    return {};
}
