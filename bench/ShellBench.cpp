// The game's start-up to its first painted frame and its peak memory, each beside the smallest
// Qt Widgets program measured the same way in the same run (target: within 1.3 times of it);
// the processor time the game uses while no game runs (it should be none); and the time from a
// key press to the frame that shows its effect.
//
// The start-up, memory and idle figures come from child processes: the game exactly as
// ZobrelGame runs it (zobrel_shell_bench_game, which reports its first frame) and the minimal
// program beside it. The summary's start-up and memory ratios come from rounds that run the two
// alternately, as medians.
#include "platform/windows/MessageLoop.h"
#include "platform/windows/Styles.h"
#include "platform/windows/WindowObject.h"
#include "platform/windows/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/AppFrame.h"
#include "shell/GameResources.h"
#include "view/GameView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct ChildRun {
    bool ok = false;
    double startupSeconds = 0;
    long long idleCpuMicroseconds = 0;
    long peakKilobytes = 0;
};

// Runs a child process headless with `args`, reads what it reports and its peak memory.
ChildRun RunChild(const std::vector<std::string>& args) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy",
                                            "LANG=C.UTF-8"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("PATH=", 0) == 0 ||
            entry.rfind("HOME=", 0) == 0) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const long long started = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string report;
    std::array<char, 256> buffer{};
    ssize_t got = 0;
    while ((got = read(out[0], buffer.data(), buffer.size())) > 0) {
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    long long value = 0;
    long peak = 0;
    if (std::sscanf(report.c_str(), "frame %lld %ld", &value, &peak) >= 1) {
        run.startupSeconds = static_cast<double>(value - started) / 1e9;
        if (peak > 0) {
            run.peakKilobytes = peak;
        }
        run.ok = true;
    } else if (std::sscanf(report.c_str(), "idle-cpu %lld", &value) == 1) {
        run.idleCpuMicroseconds = value;
        run.ok = true;
    }
    return run;
}

std::vector<std::string> GameChild(const char* mode) {
    return {ZOBREL_GAME_CHILD, mode};
}

std::vector<std::string> MinimalChild(const char* mode) {
    return {ZOBREL_MINIMAL_QT, mode};
}

// Figures for the summary printed at the end.
std::map<std::string, double> summary;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void StartUp(benchmark::State& state, std::vector<std::string> (*child)(const char*)) {
    std::vector<double> peaks;
    std::vector<double> startups;
    for (auto _ : state) {
        const ChildRun run = RunChild(child("first-frame"));
        if (!run.ok) {
            state.SkipWithError("the child reported no frame");
            return;
        }
        state.SetIterationTime(run.startupSeconds);
        startups.push_back(run.startupSeconds * 1000);
        peaks.push_back(static_cast<double>(run.peakKilobytes));
    }
    state.counters["median_ms"] = Median(startups);
    state.counters["peak_kB"] = Median(peaks);
}

// The comparison itself: rounds that start the minimal program and the game one right after the
// other, so that both meet the same load on the machine; medians, so that a round disturbed by
// other work does not move the figure.
bool CompareStartUp(int rounds) {
    std::vector<double> startups[2];
    std::vector<double> peaks[2];
    const char* const names[2] = {"minimal", "game"};
    for (int round = 0; round < rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            const ChildRun run =
                RunChild(which == 0 ? MinimalChild("first-frame") : GameChild("first-frame"));
            if (!run.ok) {
                std::fprintf(stderr, "the %s child reported no frame\n", names[which]);
                return false;
            }
            startups[which].push_back(run.startupSeconds * 1000);
            peaks[which].push_back(static_cast<double>(run.peakKilobytes));
        }
    }
    for (int which = 0; which < 2; ++which) {
        summary[std::string(names[which]) + " start-up ms"] = Median(startups[which]);
        summary[std::string(names[which]) + " start-up ms min"] =
            *std::min_element(startups[which].begin(), startups[which].end());
        summary[std::string(names[which]) + " start-up ms max"] =
            *std::max_element(startups[which].begin(), startups[which].end());
        summary[std::string(names[which]) + " peak kB"] = Median(peaks[which]);
    }
    return true;
}

void BM_StartUpGame(benchmark::State& state) {
    StartUp(state, GameChild);
}

void BM_StartUpMinimalQt(benchmark::State& state) {
    StartUp(state, MinimalChild);
}

void Idle(benchmark::State& state, std::vector<std::string> (*child)(const char*),
          const char* name) {
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild(child("idle"));
        if (!run.ok) {
            state.SkipWithError("the child reported nothing");
            return;
        }
        cpu += static_cast<double>(run.idleCpuMicroseconds);
    }
    state.counters["idle_cpu_us_per_3s"] = cpu / static_cast<double>(state.iterations());
    summary[std::string(name) + " idle cpu us/3s"] = cpu / static_cast<double>(state.iterations());
}

void BM_IdleGame(benchmark::State& state) {
    Idle(state, GameChild, "game");
}

void BM_IdleMinimalQt(benchmark::State& state) {
    Idle(state, MinimalChild, "minimal");
}

// A running game in this process: each iteration presses an arrow on the game view and ends
// when the key's frame is on the screen (the view composes and presents before it returns).
void BM_KeyPressToFrame(benchmark::State& state) {
    AppFrame frame;
    if (frame.CreateFrame() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    ShowWindow(frame.m_hWnd, SW_SHOW);
    GameView& view = frame.Main().View();
    view.SetSoundOn(false);
    view.SetRunning(true);
    while (!view.Play().IsBrickVisible()) {
        QTest::qWait(20);
    }
    QWidget* widget = LiveWindow(view.m_hWnd)->widget.data();
    bool left = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        left = !left;
    }
    view.SetRunning(false);
}

} // namespace

BENCHMARK(BM_StartUpGame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpMinimalQt)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleGame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMinimalQt)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyPressToFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    RegisterGameResources();
    MessageLoop loop;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    constexpr int ComparisonRounds = 15;
    const bool compared = CompareStartUp(ComparisonRounds);

    auto ratio = [](const char* what) {
        const double game = summary[std::string("game ") + what];
        const double minimal = summary[std::string("minimal ") + what];
        return minimal > 0 ? game / minimal : 0.0;
    };
    if (compared) {
        std::printf("\nstart-up to first frame, median of %d interleaved runs each: game %.1f ms "
                    "(%.1f-%.1f), minimal Qt %.1f ms (%.1f-%.1f), ratio %.2f (target 1.30)\n",
                    ComparisonRounds, summary["game start-up ms"], summary["game start-up ms min"],
                    summary["game start-up ms max"], summary["minimal start-up ms"],
                    summary["minimal start-up ms min"], summary["minimal start-up ms max"],
                    ratio("start-up ms"));
        std::printf("peak memory, median: game %.0f kB, minimal Qt %.0f kB, ratio %.2f "
                    "(target 1.30)\n",
                    summary["game peak kB"], summary["minimal peak kB"], ratio("peak kB"));
    }
    std::printf("processor time over 3 s idle: game %.0f us, minimal Qt %.0f us\n",
                summary["game idle cpu us/3s"], summary["minimal idle cpu us/3s"]);
    return 0;
}
