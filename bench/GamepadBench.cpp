// The time from a controller's button to the frame that shows its effect, beside the same key
// pressed on the keyboard, in a running game; and the process's wake-ups over 3 s: without the
// controller wiring, with it and no controller, with one connected and no game running, with
// its window inactive, and in play. A virtual controller stands in for a real one; it is read
// the way a real one is.
#include "bench/GameBenchApp.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/AppFrame.h"
#include "shell/GamepadKeys.h"
#include "tests/platform/support/VirtualController.h"
#include "view/GameView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, double> summary;

// Voluntary and involuntary context switches of every thread of the process: each return from
// a wait is one.
long long ContextSwitches() {
    long long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0;
    }
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    closedir(tasks);
    return total;
}

int Threads() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (tasks != nullptr && readdir(tasks) != nullptr) {
        ++count;
    }
    if (tasks != nullptr) {
        closedir(tasks);
    }
    return count - 2;
}

// A shown, active game frame with the controller wiring on a device folder of its own.
struct Game {
    explicit Game(bool withGamepads) {
        if (frame.CreateFrame() == nullptr) {
            return;
        }
        ShowWindow(frame.hwnd, SW_SHOW);
        QWidget* top = LiveWindow(frame.hwnd)->widget.data();
        top->activateWindow();
        ready = QTest::qWaitForWindowActive(top);
        frame.Main().View().SetSoundOn(false);
        if (withGamepads) {
            keys = std::make_unique<GamepadKeys>(frame, folder.path().toStdString());
        }
    }
    bool PlugIn(VirtualController& pad) {
        pad.Plug();
        VirtualController::TouchDeviceFolder(folder.path().toStdString());
        QElapsedTimer clock;
        clock.start();
        while (keys->Pads().Count() == 0 && clock.elapsed() < 3000) {
            QTest::qWait(5);
        }
        return keys->Pads().Count() > 0;
    }
    void StartPlay() {
        GameView& view = frame.Main().View();
        view.SetRunning(true);
        while (!view.Play().IsBrickVisible()) {
            QTest::qWait(20);
        }
        // The wiring learns of the game in play at the next idle pass.
        QTest::qWait(20);
    }

    QTemporaryDir folder;
    AppFrame frame;
    std::unique_ptr<GamepadKeys> keys;
    bool ready = false;
};

// The event loop as the program runs it, for a while (QTest::qWait wakes every 10 ms itself).
void RunLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for 3 s and reports the wake-ups of the process meanwhile.
double WakeUpsOver3s() {
    RunLoopFor(300);
    const long long before = ContextSwitches();
    RunLoopFor(3000);
    return static_cast<double>(ContextSwitches() - before);
}

// Reports the wake-ups over 3 s under the name in the summary.
void MeasureWakeUps(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        const double wakeUps = WakeUpsOver3s();
        state.counters["wakeups_per_3s"] = wakeUps;
        summary[name] = wakeUps;
    }
}

// Plugs the virtual controller in, or marks the benchmark skipped where the wiring never sees it.
bool PlugInOrSkip(benchmark::State& state, Game& game, VirtualController& pad) {
    if (!game.PlugIn(pad)) {
        state.SkipWithError("no virtual controller");
        return false;
    }
    return true;
}

// Measures the wake-ups with a game in play, stopping the game after.
void MeasureWakeUpsInPlay(benchmark::State& state, Game& game, const char* name) {
    game.StartPlay();
    MeasureWakeUps(state, name);
    game.frame.Main().View().SetRunning(false);
}

void BM_WakeUpsWithoutGamepadWiring(benchmark::State& state) {
    Game game(false);
    MeasureWakeUps(state, "no wiring");
}

void BM_WakeUpsNoController(benchmark::State& state) {
    Game game(true);
    MeasureWakeUps(state, "no controller");
}

void BM_WakeUpsControllerNoGame(benchmark::State& state) {
    Game game(true);
    VirtualController pad;
    const int threadsBefore = Threads();
    if (!PlugInOrSkip(state, game, pad)) {
        return;
    }
    state.counters["threads_sdl_adds"] = Threads() - threadsBefore;
    MeasureWakeUps(state, "controller, no game");
}

void BM_WakeUpsControllerInactiveWindow(benchmark::State& state) {
    Game game(true);
    VirtualController pad;
    if (!PlugInOrSkip(state, game, pad)) {
        return;
    }
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) {
        state.SkipWithError("the other window did not become active");
        return;
    }
    MeasureWakeUps(state, "controller, window inactive");
}

void BM_WakeUpsControllerInPlay(benchmark::State& state) {
    Game game(true);
    VirtualController pad;
    if (!PlugInOrSkip(state, game, pad)) {
        return;
    }
    MeasureWakeUpsInPlay(state, game, "controller, in play");
}

void BM_WakeUpsKeyboardInPlay(benchmark::State& state) {
    Game game(false);
    MeasureWakeUpsInPlay(state, game, "keyboard only, in play");
}

// Each iteration moves the brick one column and ends when that frame is on the screen: the
// view composes and presents while it handles the key.
void BM_ButtonPressToFrame(benchmark::State& state) {
    Game game(true);
    VirtualController pad;
    if (!PlugInOrSkip(state, game, pad)) {
        return;
    }
    game.StartPlay();
    const PlayControl& play = game.frame.Main().View().Play();
    bool left = true;
    double worst = 0;
    for (auto _ : state) {
        const int column = play.GetBoard().GetPosition().column;
        const auto button = left ? VirtualController::Left : VirtualController::Right;
        const auto start = std::chrono::steady_clock::now();
        pad.Hold(button);
        while (play.GetBoard().GetPosition().column == column) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        pad.Release(button);
        // The next press comes at any moment of the controller's reading cycle.
        RunLoopFor(12 + static_cast<int>(std::rand() % 7));
        left = !left;
    }
    state.counters["worst_ms"] = worst * 1000;
    game.frame.Main().View().SetRunning(false);
}

} // namespace

BENCHMARK(BM_WakeUpsWithoutGamepadWiring)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeUpsNoController)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeUpsControllerNoGame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeUpsControllerInactiveWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeUpsKeyboardInPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeUpsControllerInPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonPressToFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const GameBenchApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nwake-ups over 3 s:");
    for (const auto& [name, count] : summary) {
        std::printf(" %s %.0f;", name.c_str(), count);
    }
    std::printf("\n");
    return 0;
}
