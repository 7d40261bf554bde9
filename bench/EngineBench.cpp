#include "engine/Board.h"
#include "engine/HeadlessLevels.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Every figure is also given as a ratio to the floor, run between the figure's own iterations:
// the plain question underneath a match search, one compare of each cell of the interior rows
// with its neighbour in each of the four directions (right, down and both diagonals down), in
// one flat pass in storage order, built with the flags of the engine itself.
//   Target: a match search within 5 floor passes. The gravity pass and the whole game are
// reported against the same floor, one pass per gravity pass and per landing.
namespace {

constexpr std::int32_t Width = 8;
constexpr std::int32_t Height = 14;
constexpr std::int32_t Stride = Width + 2;

// The last blocks of the floor's pass read past the last row: the padding is there for them.
struct Well {
    std::uint8_t cells[Stride * (Height + 2) + 32];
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

// One flat pass over the interior rows in storage order, the walls at their ends included, 16
// cells at a time in vector registers whatever the optimisation level: the simplest fast loop
// that asks each cell the match search's question. A lane counts at most 4 per block.
using CellBlock = std::uint8_t __attribute__((vector_size(16)));
constexpr std::int32_t FloorBegin = Stride;
constexpr std::int32_t FloorEnd = Stride * (Height + 1);
constexpr std::int32_t FloorBlocks = (FloorEnd - FloorBegin + 15) / 16;
static_assert(4 * FloorBlocks < 256);

CellBlock BlockAt(const std::uint8_t* cells) {
    CellBlock block;
    std::memcpy(&block, cells, sizeof block);
    return block;
}

std::uint32_t FloorPass(const Well& well) {
    const std::uint8_t* cells = well.cells;
    CellBlock equal{};
    for (std::int32_t i = FloorBegin; i < FloorEnd; i += 16) {
        const CellBlock here = BlockAt(cells + i);
        // Each comparison is all ones in a lane where it holds.
        equal -= reinterpret_cast<CellBlock>(here == BlockAt(cells + i + 1));
        equal -= reinterpret_cast<CellBlock>(here == BlockAt(cells + i + Stride));
        equal -= reinterpret_cast<CellBlock>(here == BlockAt(cells + i + Stride + 1));
        equal -= reinterpret_cast<CellBlock>(here == BlockAt(cells + i + Stride - 1));
    }
    std::uint32_t sum = 0;
    for (int lane = 0; lane < 16; ++lane) {
        sum += equal[lane];
    }
    return sum;
}

// Runs the floor between blocks of a benchmark's iterations, with the benchmark's clock paused,
// as many passes as the block's work stands for, so that figure and floor meet the same state
// of the machine; reports the work's time over the floor's.
class InterleavedFloor {
public:
    InterleavedFloor(benchmark::State& state, std::int64_t block) : state(state), block(block) {
        Board board(Width, Height, 7);
        FillRunFree(board, 1);
        well = CopyOf(board);
        blockStart = Clock::now();
    }

    // After each iteration, with the floor passes that its work stands for.
    void Count(double units) {
        pendingUnits += units;
        if (++inBlock == block) {
            EndBlock(true);
        }
    }

    void Report() {
        // After the loop the benchmark's clock has stopped already.
        if (inBlock > 0) {
            EndBlock(false);
        }
        const double floorPerPass = Seconds(floorTime) / static_cast<double>(passes);
        state.counters["floor_ns"] = floorPerPass * 1e9;
        state.counters["xFloor"] = Seconds(workTime) / (totalUnits * floorPerPass);
    }

private:
    using Clock = std::chrono::steady_clock;

    static double Seconds(Clock::duration duration) {
        return std::chrono::duration<double>(duration).count();
    }

    void EndBlock(bool inLoop) {
        workTime += Clock::now() - blockStart;
        if (inLoop) {
            state.PauseTiming();
        }
        const auto count = std::max<std::int64_t>(1, std::llround(pendingUnits));
        const auto floorStart = Clock::now();
        for (std::int64_t i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(FloorPass(well));
            benchmark::ClobberMemory();
        }
        floorTime += Clock::now() - floorStart;
        passes += count;
        totalUnits += pendingUnits;
        pendingUnits = 0;
        inBlock = 0;
        if (inLoop) {
            state.ResumeTiming();
        }
        blockStart = Clock::now();
    }

    benchmark::State& state;
    const std::int64_t block;
    Well well{};
    Clock::time_point blockStart;
    Clock::duration workTime{};
    Clock::duration floorTime{};
    std::int64_t inBlock = 0;
    std::int64_t passes = 0;
    double pendingUnits = 0;
    double totalUnits = 0;
};

// Operations of a microsecond or less are timed in blocks, so that reading the clock costs
// nothing that counts.
constexpr std::int64_t ShortBlock = 256;

struct GameTally {
    std::int64_t landings = 0;
    std::int64_t bricks = 0;
};

// One headless game driven by Step, with a random move before each falling step and the level
// rules that play control applies.
void PlayGame(Board& board, unsigned seed, GameTally& tally) {
    std::srand(seed);
    HeadlessPlayer player(seed);
    board.Reset(5);
    while (board.GetPhase() != PhaseGameOver) {
        const std::int32_t phase = board.GetPhase();
        player.Move(board);
        player.Step(board);
        if (phase == PhaseNewBrick) {
            ++tally.bricks;
        } else if (phase == PhaseLanded) {
            ++tally.landings;
        }
    }
}

// The floor against itself: its ratio shows how steady the comparison is.
void BM_Floor(benchmark::State& state) {
    Board board(Width, Height, 7);
    FillRunFree(board, 1);
    const Well well = CopyOf(board);
    InterleavedFloor floor(state, ShortBlock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorPass(well));
        benchmark::ClobberMemory();
        floor.Count(1);
    }
    floor.Report();
}
BENCHMARK(BM_Floor);

void BM_FindMatchesRunFree(benchmark::State& state) {
    Board board(Width, Height, 7);
    FillRunFree(board, 1);
    InterleavedFloor floor(state, ShortBlock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.FindMatches());
        floor.Count(1);
    }
    floor.Report();
}
BENCHMARK(BM_FindMatchesRunFree);

void BM_FindMatchesFullOfRuns(benchmark::State& state) {
    Board board(Width, Height, 7);
    for (std::int32_t y = 1; y <= Height; ++y) {
        for (std::int32_t x = 1; x <= Width; ++x) {
            board.SetCell(x, y, 3);
        }
    }
    InterleavedFloor floor(state, ShortBlock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.FindMatches());
        floor.Count(1);
    }
    floor.Report();
}
BENCHMARK(BM_FindMatchesFullOfRuns);

// The top four rows stand over ten emptied ones; the refill is part of every iteration.
void BM_CollapseUntilSettled(benchmark::State& state) {
    Board board(Width, Height, 7);
    std::int64_t passes = 0;
    InterleavedFloor floor(state, ShortBlock);
    for (auto _ : state) {
        const std::int64_t passesBefore = passes;
        for (std::int32_t y = 1; y <= Height; ++y) {
            for (std::int32_t x = 1; x <= Width; ++x) {
                board.SetCell(x, y, y <= 4 ? RunFreeColour(x, y) : std::uint8_t{Empty});
            }
        }
        while (board.CollapseStep()) {
            ++passes;
        }
        // Each gravity pass walks the well once, as a floor pass does.
        floor.Count(static_cast<double>(passes - passesBefore));
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
    floor.Report();
}
BENCHMARK(BM_CollapseUntilSettled);

void BM_WholeGame(benchmark::State& state) {
    Board board(Width, Height, 7);
    GameTally tally;
    unsigned seed = 1;
    InterleavedFloor floor(state, 1);
    for (auto _ : state) {
        const std::int64_t landingsBefore = tally.landings;
        PlayGame(board, seed++, tally);
        floor.Count(static_cast<double>(tally.landings - landingsBefore));
    }
    state.counters["bricks/s"] =
        benchmark::Counter(static_cast<double>(tally.bricks), benchmark::Counter::kIsRate);
    state.counters["landings"] =
        benchmark::Counter(static_cast<double>(tally.landings), benchmark::Counter::kAvgIterations);
    floor.Report();
}
BENCHMARK(BM_WholeGame);

} // namespace
