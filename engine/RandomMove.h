#pragma once

#include "engine/Board.h"
#include "engine/BrickMove.h"

#include <optional>

// A player's move on the falling brick chosen by the low bits of choice: one of the five moves,
// or (one time in six) none. Headless games (tests, benchmarks, tools) play with it.
inline std::optional<BrickMove> RandomMoveOf(unsigned choice) {
    constexpr unsigned choices = BrickMoves.size() + 1;
    const unsigned index = choice % choices;
    if (index == BrickMoves.size()) {
        return std::nullopt;
    }
    return BrickMoves[index];
}

// Makes the move that choice picks. True when it wrote the brick into the well.
inline bool ApplyRandomMove(Board& board, unsigned choice) {
    const std::optional<BrickMove> move = RandomMoveOf(choice);
    return move && ApplyMove(board, *move).written;
}
