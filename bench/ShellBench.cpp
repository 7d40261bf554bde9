// Both programs' start-up to their first painted frame and their peak memory, each beside the
// smallest Qt Widgets program measured the same way in the same run (target: no slower than
// it, and memory within 1.3 times of it), on Qt's offscreen platform and on an X server (Xvfb) of
// the benchmark's own, where the desktop asks the programs for their window icons; the processor
// time the programs use while idle (it should be none); and the time from a key press to the frame
// that shows its effect.
//
// The start-up, memory and idle figures come from child processes: each program exactly as it
// runs (zobrel_shell_bench_game and zobrel_shell_bench_editor, which report their first frame)
// and the minimal program beside them. Neither program loads SDL before its first sound, so the
// minimal program loads none either. The summary's ratios come from rounds that run the three
// alternately, as medians.
#include "bench/GameBenchApp.h"
#include "platform/windows/core/objects/WindowObject.h"
#include "platform/windows/core/state/Styles.h"
#include "platform/windows/operations/WindowOperations.h"
#include "play/PlayControl.h"
#include "shell/AppFrame.h"
#include "view/GameView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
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

// Where the children show their windows: the platform's variables for them.
struct ChildDisplay {
    std::string name;
    std::vector<std::string> environment;
};
std::vector<ChildDisplay> displays = {{"offscreen", {"QT_QPA_PLATFORM=offscreen"}}};

// Runs a child process on the display with `args`, reads what it reports and its peak memory.
ChildRun RunChild(const std::vector<std::string>& args, const ChildDisplay& display = displays[0]) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> environment = display.environment;
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("LANG=C.UTF-8");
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

std::vector<std::string> EditorChild(const char* mode) {
    return {ZOBREL_EDITOR_CHILD, mode};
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

using ChildCommand = std::vector<std::string> (*)(const char*);

void StartUp(benchmark::State& state, ChildCommand child, const ChildDisplay& display) {
    std::vector<double> peaks;
    std::vector<double> startups;
    for (auto _ : state) {
        const ChildRun run = RunChild(child("first-frame"), display);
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

struct Program {
    const char* name;
    ChildCommand child;
};
constexpr Program Programs[] = {
    {"minimal", MinimalChild}, {"game", GameChild}, {"editor", EditorChild}};

// The comparison itself: rounds that start the minimal program and both programs one right after
// the other, so that all meet the same load on the machine; medians, so that a round disturbed
// by other work does not move the figure.
bool CompareStartUp(int rounds, const ChildDisplay& display) {
    std::map<std::string, std::vector<double>> startups;
    std::map<std::string, std::vector<double>> peaks;
    for (int round = 0; round < rounds; ++round) {
        for (const Program& program : Programs) {
            const ChildRun run = RunChild(program.child("first-frame"), display);
            if (!run.ok) {
                std::fprintf(stderr, "the %s child reported no frame on %s\n", program.name,
                             display.name.c_str());
                return false;
            }
            startups[program.name].push_back(run.startupSeconds * 1000);
            peaks[program.name].push_back(static_cast<double>(run.peakKilobytes));
        }
    }
    for (const Program& program : Programs) {
        const std::string key = display.name + " " + program.name;
        const auto& times = startups[program.name];
        summary[key + " start-up ms"] = Median(times);
        summary[key + " start-up ms min"] = *std::min_element(times.begin(), times.end());
        summary[key + " start-up ms max"] = *std::max_element(times.begin(), times.end());
        summary[key + " peak kB"] = Median(peaks[program.name]);
    }
    return true;
}

void Idle(benchmark::State& state, ChildCommand child, const char* name) {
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

// True once the X server of `display` answers a request, within 30 seconds.
bool Answers(const std::string& display) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"xdpyinfo", "-display", display};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    bool answered = false;
    for (int attempt = 0; attempt < 300 && !answered; ++attempt) {
        pid_t probe = 0;
        int status = 0;
        answered = posix_spawnp(&probe, "xdpyinfo", &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(probe, &status, 0) == probe && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
        if (!answered) {
            usleep(100000);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return answered;
}

// An X server of the benchmark's own, on a display that it picks itself and names through the
// pipe once it listens, used once it answers. It does not reset when its last client leaves, so
// a program started right after another has ended is not refused.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            server = 0;
            close(ready[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty() && Answers(":" + number)) {
            display = ":" + number;
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    std::string display; // empty when no server could be started

private:
    pid_t server = 0;
};

// The minimal program's answer to a key: a label as large as the game's view, whose text the
// key changes and which is painted before the key's handling returns, as the game's view is.
class MinimalKeyLabel : public QLabel {
public:
    MinimalKeyLabel() {
        resize(400, 620);
        // The game's window keeps the keyboard.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setText(QStringLiteral("Column 4"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        column += event->key() == Qt::Key_Left ? -1 : 1;
        setText(QStringLiteral("Column %1").arg(column));
        repaint();
    }

private:
    int column = 4;
};

// A running game in this process beside the minimal program's label, in alternate presses: each
// press of an arrow ends when the key's frame is on the screen (the view composes and presents
// before it returns; the label paints before it returns).
void BM_KeyPressToFrame(benchmark::State& state) {
    MinimalKeyLabel label;
    label.show();
    AppFrame frame;
    if (frame.CreateFrame() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    ShowWindow(frame.hwnd, SW_SHOW);
    GameView& view = frame.Main().View();
    view.SetSoundOn(false);
    view.SetRunning(true);
    while (!view.Play().IsBrickVisible()) {
        QTest::qWait(20);
    }
    QWidget* widget = LiveWindow(view.hwnd)->widget.data();
    const auto press = [](QWidget* target, Qt::Key key) {
        const long long start = MonotonicNanoseconds();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        return static_cast<double>(MonotonicNanoseconds() - start) / 1e3;
    };
    std::vector<double> game;
    std::vector<double> minimal;
    bool left = true;
    for (auto _ : state) {
        const Qt::Key key = left ? Qt::Key_Left : Qt::Key_Right;
        game.push_back(press(widget, key));
        minimal.push_back(press(&label, key));
        state.SetIterationTime(game.back() / 1e6);
        left = !left;
    }
    view.SetRunning(false);
    state.counters["median_us"] = Median(game);
    state.counters["minimal_us"] = Median(minimal);
    state.counters["ratio"] = Median(game) / std::max(1e-9, Median(minimal));
    summary["key to frame us"] = Median(game);
    summary["minimal key to frame us"] = Median(minimal);
}

} // namespace

BENCHMARK(BM_KeyPressToFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const GameBenchApp app(argc, argv);
    const VirtualDisplay server;
    if (!server.display.empty()) {
        displays.push_back({"xvfb", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display}});
    } else {
        std::fprintf(stderr, "no Xvfb: the figures are offscreen only\n");
    }
    for (const ChildDisplay& display : displays) {
        for (const Program& program : Programs) {
            const std::string name = "StartUp/" + std::string(program.name) + "/" + display.name;
            benchmark::RegisterBenchmark(name.c_str(), StartUp, program.child, display)
                ->UseManualTime()
                ->Iterations(8)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const Program& program : Programs) {
        const std::string name = "Idle/" + std::string(program.name);
        benchmark::RegisterBenchmark(name.c_str(), Idle, program.child, program.name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr int ComparisonRounds = 15;
    for (const ChildDisplay& display : displays) {
        if (!CompareStartUp(ComparisonRounds, display)) {
            continue;
        }
        const std::string minimal = display.name + " minimal";
        std::printf(
            "\n%s, medians of %d interleaved runs each (target: start-up ratios within 1.00)\n",
            display.name.c_str(), ComparisonRounds);
        for (const Program& program : Programs) {
            const std::string key = display.name + " " + program.name;
            const double startup = summary[key + " start-up ms"];
            const double peak = summary[key + " peak kB"];
            std::printf("  %-8s start-up %6.1f ms (%.1f-%.1f), ratio %.2f; peak %6.0f kB, ratio "
                        "%.2f\n",
                        program.name, startup, summary[key + " start-up ms min"],
                        summary[key + " start-up ms max"],
                        startup / std::max(1e-9, summary[minimal + " start-up ms"]), peak,
                        peak / std::max(1.0, summary[minimal + " peak kB"]));
        }
    }
    std::printf(
        "key press to frame: game %.0f us, minimal Qt label %.0f us, ratio %.2f (target 1.10)\n",
        summary["key to frame us"], summary["minimal key to frame us"],
        summary["key to frame us"] / std::max(1e-9, summary["minimal key to frame us"]));
    std::printf("processor time over 3 s idle: game %.0f us, editor %.0f us, minimal Qt %.0f us\n",
                summary["game idle cpu us/3s"], summary["editor idle cpu us/3s"],
                summary["minimal idle cpu us/3s"]);
    return 0;
}
