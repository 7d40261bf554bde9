#include "engine/Board.h"
#include "engine/HeadlessLevels.h"
#include "engine/RandomMove.h"
#include "play/PlayControl.h"
#include "play/PlayHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

// Whole games through play control on a host whose time is virtual, beside the same games
// driven on the engine alone: the difference is what play control costs. The machine's speed
// drifts from one benchmark to the next, so games per second are not comparable across them;
// each benchmark's ratio to its own floor is.
namespace {

class VirtualHost : public PlayHost {
public:
    void StartGameTimer(std::int32_t) override { timerRunning = true; }
    void StopGameTimer() override { timerRunning = false; }
    void Pause(std::int32_t ms) override { nowMs += ms; }
    void PlaySound(std::uint32_t, bool wait) override { nowMs += wait ? 500 : 0; }
    void PostNotify(std::uint32_t, std::uintptr_t, std::intptr_t) override { ++posted; }
    void TakeFocus() override {}
    void ComposeScene() override {}
    void PresentScene() override {}
    void Invalidate() override {}
    void DrawNextBrick() override {}
    std::intptr_t PreviewContext() override { return 0; }
    void SendTimerNow() override { play->OnTimer(PlayControl::GameTimerId); }

    PlayControl* play = nullptr;
    bool timerRunning = false;
    std::int64_t nowMs = 0;
    std::int64_t posted = 0;
};

// One game on the engine alone, with the same moves and level rules as the game below.
std::int64_t PlayEngineGame(Board& board, unsigned seed) {
    std::srand(seed);
    HeadlessPlayer player(seed);
    board.Reset(5);
    std::int64_t bricks = 0;
    while (board.GetPhase() != PhaseGameOver) {
        const std::int32_t phase = board.GetPhase();
        player.Move(board);
        player.Step(board);
        bricks += phase == PhaseNewBrick;
    }
    return bricks;
}

std::int64_t PlayControlledGame(VirtualHost& host, PlayControl& play, unsigned seed) {
    std::srand(seed);
    std::minstd_rand moves(seed);
    play.SetRunning(true);
    std::int64_t bricks = 0;
    while (play.IsRunning()) {
        const Board& board = play.GetBoard();
        if (board.GetPhase() == PhaseFalling) {
            // The move the engine-only game makes, by its key.
            if (const auto move = RandomMoveOf(static_cast<unsigned>(moves()))) {
                play.OnKeyDown(PlayControl::KeyOf(*move));
            }
        }
        bricks += board.GetPhase() == PhaseNewBrick;
        if (play.IsRunning() && host.timerRunning) {
            play.OnTimer(PlayControl::GameTimerId);
        }
    }
    return bricks;
}

// Runs a game per iteration and, with the benchmark's clock paused, the engine-only game of the
// same seed, the floor, so that figure and floor meet the same state of the machine and play the
// same games move for move: play control's games only apply their key presses, landings and level
// rules through the view's calls. Whichever of the two runs second finds the processor's branch
// predictor trained on the game, so they take turns at going first.
template <typename Game> void AgainstEngineGames(benchmark::State& state, Game&& game) {
    using Clock = std::chrono::steady_clock;
    Board floorBoard(8, 14, 7);
    Clock::duration gameTime{};
    Clock::duration floorTime{};
    std::int64_t bricks = 0;
    unsigned seed = 1;
    std::int64_t floorBricks = 0;
    auto runFloor = [&] {
        state.PauseTiming();
        const auto floorStart = Clock::now();
        floorBricks = PlayEngineGame(floorBoard, seed);
        floorTime += Clock::now() - floorStart;
        state.ResumeTiming();
    };
    for (auto _ : state) {
        const bool floorFirst = seed % 2 == 0;
        if (floorFirst) {
            runFloor();
        }
        const auto gameStart = Clock::now();
        const std::int64_t gameBricks = game(seed);
        gameTime += Clock::now() - gameStart;
        if (!floorFirst) {
            runFloor();
        }
        if (gameBricks != floorBricks) {
            state.SkipWithError("the game and its floor played different games");
            break;
        }
        bricks += gameBricks;
        ++seed;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["games/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["bricks/s"] =
        benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate);
    state.counters["floor_us"] =
        std::chrono::duration<double>(floorTime).count() / iterations * 1e6;
    state.counters["xFloor"] = std::chrono::duration<double>(gameTime).count() /
                               std::chrono::duration<double>(floorTime).count();
}

// The floor against itself: its ratio shows how steady the comparison is.
void BM_EngineGame(benchmark::State& state) {
    Board board(8, 14, 7);
    AgainstEngineGames(state, [&board](unsigned seed) { return PlayEngineGame(board, seed); });
}
BENCHMARK(BM_EngineGame);

// Target: within 2 times the engine-only game.
void BM_PlayControlGame(benchmark::State& state) {
    VirtualHost host;
    PlayControl play(host, WM_GAMENOTIFY, true);
    host.play = &play;
    play.OnCreate();
    AgainstEngineGames(state, [&](unsigned seed) { return PlayControlledGame(host, play, seed); });
    benchmark::DoNotOptimize(host.posted);
}
BENCHMARK(BM_PlayControlGame);

} // namespace
