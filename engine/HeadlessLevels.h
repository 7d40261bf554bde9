#pragma once

#include "engine/Board.h"
#include "engine/RandomMove.h"

#include <cstdint>
#include <random>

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

// The player of a headless game: a random move before each step while the brick falls, until a
// move writes the brick into the well, and the level rules after every step. The moves come from
// the seed; the board's own draws come from std::rand, which the caller seeds.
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
        swapped = levels.AfterStep(board, after);
        return after;
    }

    // A move has written the current brick into the well.
    bool Written() const { return written; }
    // The last Step ended a landing and swapped two colours of the well.
    bool Swapped() const { return swapped; }

private:
    std::minstd_rand moves;
    HeadlessLevels levels;
    bool written = false;
    bool swapped = false;
};
