#include "engine/Board.h"
#include "play/PlayControl.h"
#include "play/PlayHost.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

// Whole games through play control on a host whose time is virtual, beside the same games
// driven on the engine alone: the difference is what play control costs.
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

std::uint32_t KeyFor(std::uint32_t draw) {
    constexpr std::uint32_t keys[] = {PlayControl::VK_LEFT, PlayControl::VK_RIGHT,
                                      PlayControl::VK_UP, PlayControl::VK_DOWN,
                                      PlayControl::VK_SPACE};
    return draw < 5 ? keys[draw] : 0;
}

// One game on the engine alone, with the same moves and level rules as the game below.
std::int64_t PlayEngineGame(Board& board, unsigned seed) {
    std::srand(seed);
    std::minstd_rand moves(seed);
    board.Reset(5);
    bool written = false;
    std::int32_t level = 1;
    std::int64_t bricks = 0;
    while (board.GetPhase() != PhaseGameOver) {
        const std::int32_t phase = board.GetPhase();
        if (phase == PhaseFalling && !written) {
            switch (KeyFor(static_cast<std::uint32_t>(moves() % 6))) {
            case PlayControl::VK_LEFT:
                board.MoveLeft();
                break;
            case PlayControl::VK_RIGHT:
                board.MoveRight();
                break;
            case PlayControl::VK_UP:
                board.CycleColours(true);
                break;
            case PlayControl::VK_DOWN:
                written = !board.StepDown();
                break;
            case PlayControl::VK_SPACE:
                board.HardDrop();
                written = true;
                break;
            default:
                break;
            }
        }
        const std::int32_t next = board.Step();
        bricks += phase == PhaseNewBrick;
        written = written && phase != PhaseLanded;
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
            const std::uint32_t key = KeyFor(static_cast<std::uint32_t>(moves() % 6));
            if (key != 0) {
                play.OnKeyDown(key);
            }
        }
        bricks += board.GetPhase() == PhaseNewBrick;
        if (play.IsRunning() && host.timerRunning) {
            play.OnTimer(PlayControl::GameTimerId);
        }
    }
    return bricks;
}

// Seconds per engine-only game over the first seeds: the floor of the figures. Measured once, as
// the fastest of a few rounds, so that a cold start (caches, clock speed) does not slow it.
double EngineGameSeconds() {
    static const double seconds = [] {
        Board board(8, 14, 7);
        constexpr unsigned games = 20000;
        double fastest = 0;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (unsigned seed = 1; seed <= games; ++seed) {
                benchmark::DoNotOptimize(PlayEngineGame(board, seed));
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            const double perGame = elapsed.count() / games;
            fastest = round == 0 ? perGame : std::min(fastest, perGame);
        }
        return fastest;
    }();
    return seconds;
}

void ReportFloorRatio(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["floor_us"] = EngineGameSeconds() * 1e6;
    state.counters["xFloor"] =
        elapsed.count() / (static_cast<double>(state.iterations()) * EngineGameSeconds());
}

void BM_EngineGame(benchmark::State& state) {
    EngineGameSeconds();
    const auto start = std::chrono::steady_clock::now();
    Board board(8, 14, 7);
    std::int64_t bricks = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        bricks += PlayEngineGame(board, seed++);
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bricks/s"] =
        benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate);
    ReportFloorRatio(state, start);
}
BENCHMARK(BM_EngineGame);

// Target: within 2 times BM_EngineGame per game.
void BM_PlayControlGame(benchmark::State& state) {
    VirtualHost host;
    PlayControl play(host, WM_GAMENOTIFY, true);
    host.play = &play;
    play.OnCreate();
    std::int64_t bricks = 0;
    unsigned seed = 1;
    EngineGameSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bricks += PlayControlledGame(host, play, seed++);
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bricks/s"] =
        benchmark::Counter(static_cast<double>(bricks), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(host.posted);
    ReportFloorRatio(state, start);
}
BENCHMARK(BM_PlayControlGame);

} // namespace
