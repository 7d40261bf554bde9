#pragma once

#include "engine/Board.h"
#include "engine/LevelRules.h"
#include "engine/RandomMove.h"

#include <cstdint>
#include <random>

// The player of a headless game: a random move before each step while the brick falls, until a
// move writes the brick into the well, and the game's own level rules after every landing. The
// moves come from the seed; the board's own draws come from std::rand, which the caller seeds.
class HeadlessPlayer {
public:
    explicit HeadlessPlayer(unsigned seed) : moves(seed) {}

    // Makes a move where the falling brick takes one. True when it made one.
    bool Move(Board& board) {
        if (board.GetPhase() != PhaseFalling || written) {
            return false;
        }
        written = ApplyRandomMove(board, static_cast<unsigned>(moves()));
        return true;
    }

    // One Step of the board, then the level rules: the phase it returned.
    std::int32_t Step(Board& board) {
        const std::int32_t before = board.GetPhase();
        const std::int32_t after = board.Step();
        if (before == PhaseLanded) {
            written = false;
        }
        // A landing, its removals included, ends when the next brick is due; no other step makes
        // it due.
        swapped = false;
        if (after == PhaseNewBrick) {
            levels.AfterRemovals(board);
            swapped = levels.AfterLanding(board);
        }
        return after;
    }

    // A move has written the current brick into the well.
    bool Written() const { return written; }
    // The last Step ended a landing and swapped two colours of the well.
    bool Swapped() const { return swapped; }

private:
    std::minstd_rand moves;
    LevelRules levels;
    bool written = false;
    bool swapped = false;
};
