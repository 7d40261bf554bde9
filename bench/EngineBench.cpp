#include "engine/Board.h"
#include "engine/RandomMove.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

// Every figure is also given as a ratio to the floor: one plain pass that reads each interior
// cell once per direction (rows, columns and both diagonals), the least any match search does.
namespace {

constexpr std::int32_t Width = 8;
constexpr std::int32_t Height = 14;
constexpr std::int32_t Stride = Width + 2;

struct Well {
    std::uint8_t cells[Stride * (Height + 2)];
};

std::uint8_t RunFreeColour(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint8_t>((x + 2 * y) % 4 + 1);
}

void FillRunFree(Board& board, std::int32_t fromRow) {
    for (std::int32_t y = fromRow; y <= Height; ++y) {
        for (std::int32_t x = 1; x <= Width; ++x) {
            board.SetCell(x, y, RunFreeColour(x, y));
        }
    }
}

Well CopyOf(const Board& board) {
    Well well{};
    for (std::int32_t y = 0; y <= Height + 1; ++y) {
        for (std::int32_t x = 0; x <= Width + 1; ++x) {
            well.cells[x + y * Stride] = board.GetCell(x, y);
        }
    }
    return well;
}

std::uint32_t WalkLine(const std::uint8_t* cells, std::int32_t x, std::int32_t y, std::int32_t dx,
                       std::int32_t dy) {
    std::uint32_t equalNeighbours = 0;
    std::uint8_t previous = Wall;
    for (; x >= 1 && x <= Width && y >= 1 && y <= Height; x += dx, y += dy) {
        const std::uint8_t value = cells[x + y * Stride];
        equalNeighbours += value == previous;
        previous = value;
    }
    return equalNeighbours;
}

std::uint32_t FloorPass(const Well& well) {
    const std::uint8_t* cells = well.cells;
    std::uint32_t sum = 0;
    for (std::int32_t y = 1; y <= Height; ++y) {
        sum += WalkLine(cells, 1, y, 1, 0);
    }
    for (std::int32_t x = 1; x <= Width; ++x) {
        sum += WalkLine(cells, x, 1, 0, 1);
    }
    for (std::int32_t x = 1; x <= Width; ++x) {
        sum += WalkLine(cells, x, 1, 1, 1) + WalkLine(cells, x, 1, -1, 1);
    }
    for (std::int32_t y = 2; y <= Height; ++y) {
        sum += WalkLine(cells, 1, y, 1, 1) + WalkLine(cells, Width, y, -1, 1);
    }
    return sum;
}

// Seconds per floor pass on a full well, measured once before the first figure needs it.
double FloorSeconds() {
    static const double seconds = [] {
        Board board(Width, Height, 7);
        FillRunFree(board, 1);
        const Well well = CopyOf(board);
        double best = 1e9;
        for (int round = 0; round < 20; ++round) {
            constexpr int passes = 20000;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < passes; ++i) {
                benchmark::DoNotOptimize(FloorPass(well));
                benchmark::ClobberMemory();
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            best = std::min(best, elapsed.count() / passes);
        }
        return best;
    }();
    return seconds;
}

// Times the benchmark loop so that its figure can be put beside floorUnits floor passes.
class FloorRatio {
public:
    // The floor is measured first, so that its own measurement is not counted in.
    FloorRatio() : start((FloorSeconds(), std::chrono::steady_clock::now())) {}

    void Report(benchmark::State& state, double floorUnits) const {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.counters["xFloor"] = elapsed.count() / (floorUnits * FloorSeconds());
    }

private:
    std::chrono::steady_clock::time_point start;
};

struct GameTally {
    std::int64_t landings = 0;
    std::int64_t bricks = 0;
};

// One headless game driven by Step, with a random move before each falling step and the level
// rules that play control applies.
void PlayGame(Board& board, unsigned seed, GameTally& tally) {
    std::srand(seed);
    std::minstd_rand moves(seed);
    board.Reset(5);
    bool written = false;
    std::int32_t level = 1;
    while (board.GetPhase() != PhaseGameOver) {
        const std::int32_t phase = board.GetPhase();
        if (phase == PhaseFalling && !written) {
            written = ApplyRandomMove(board, static_cast<unsigned>(moves()));
        }
        const std::int32_t next = board.Step();
        if (phase == PhaseNewBrick) {
            ++tally.bricks;
        } else if (phase == PhaseLanded) {
            ++tally.landings;
            written = false;
        }
        if (next == PhaseNewBrick && phase != PhaseFalling) {
            const std::int32_t reached = board.GetRemovedTotal() / 50 + 1;
            if (reached != level) {
                level = reached;
                board.SetNextColourCount(level + 4);
            }
            if (level > 5) {
                board.SwapColours();
            }
        }
    }
}

void BM_Floor(benchmark::State& state) {
    Board board(Width, Height, 7);
    FillRunFree(board, 1);
    const Well well = CopyOf(board);
    const FloorRatio ratio;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorPass(well));
        benchmark::ClobberMemory();
    }
    ratio.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Floor);

void BM_FindMatchesRunFree(benchmark::State& state) {
    Board board(Width, Height, 7);
    FillRunFree(board, 1);
    const FloorRatio ratio;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.FindMatches());
    }
    ratio.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindMatchesRunFree);

void BM_FindMatchesFullOfRuns(benchmark::State& state) {
    Board board(Width, Height, 7);
    for (std::int32_t y = 1; y <= Height; ++y) {
        for (std::int32_t x = 1; x <= Width; ++x) {
            board.SetCell(x, y, 3);
        }
    }
    const FloorRatio ratio;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.FindMatches());
    }
    ratio.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindMatchesFullOfRuns);

// The top four rows stand over ten emptied ones; the refill is part of every iteration.
void BM_CollapseUntilSettled(benchmark::State& state) {
    Board board(Width, Height, 7);
    std::int64_t passes = 0;
    const FloorRatio ratio;
    for (auto _ : state) {
        for (std::int32_t y = 1; y <= Height; ++y) {
            for (std::int32_t x = 1; x <= Width; ++x) {
                board.SetCell(x, y, y <= 4 ? RunFreeColour(x, y) : std::uint8_t{Empty});
            }
        }
        while (board.CollapseStep()) {
            ++passes;
        }
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
    ratio.Report(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CollapseUntilSettled);

void BM_WholeGame(benchmark::State& state) {
    Board board(Width, Height, 7);
    GameTally tally;
    unsigned seed = 1;
    const FloorRatio ratio;
    for (auto _ : state) {
        PlayGame(board, seed++, tally);
    }
    state.counters["bricks/s"] =
        benchmark::Counter(static_cast<double>(tally.bricks), benchmark::Counter::kIsRate);
    state.counters["landings"] =
        benchmark::Counter(static_cast<double>(tally.landings), benchmark::Counter::kAvgIterations);
    // Target: within 5 times one floor pass per landing.
    ratio.Report(state, static_cast<double>(tally.landings));
}
BENCHMARK(BM_WholeGame);

} // namespace
