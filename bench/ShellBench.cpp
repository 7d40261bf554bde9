// Both programs' start-up to their first painted frame and their peak memory, each beside the
// smallest Qt Widgets program measured the same way in the same run (target: no slower than
// it, and memory within 1.3 times of it), on Qt's offscreen platform and on an X server (Xvfb) of
// the benchmark's own, where the desktop asks the programs for their window icons; the processor
// time the programs use while idle (it should be none); the time from the window manager's close
// of the main window to the process's end (target: within 1.1 times the minimal program's); and
// the time from a key press to the frame that shows its effect.
//
// The start-up, memory and idle figures come from child processes: each program exactly as it
// runs (zobrel_shell_bench_game and zobrel_shell_bench_editor, which report their first frame)
// and the minimal program beside them. Neither program loads SDL before its first sound, so the
// minimal program loads none either. The summary's ratios come from rounds that run the three
// alternately, as medians. The close is the window manager's own on the X server, and without
// one the platform's close that a window manager's close arrives through (see ShellChild.h).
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include <xcb/xcb.h>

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
    std::string server; // the X display, empty for none
};
std::vector<ChildDisplay> displays = {{"offscreen", {"QT_QPA_PLATFORM=offscreen"}, ""}};

// A child process started on a display, its standard output read through `output` and, when
// asked for, its standard input written through `input`.
struct SpawnedChild {
    pid_t pid = 0;
    int output = -1;
    int input = -1;
    long long started = 0;
};

SpawnedChild SpawnChild(const std::vector<std::string>& args, const ChildDisplay& display,
                        bool withInput) {
    SpawnedChild spawned;
    int out[2];
    if (pipe(out) != 0) {
        return spawned;
    }
    int in[2] = {-1, -1};
    if (withInput && pipe(in) != 0) {
        close(out[0]);
        close(out[1]);
        return spawned;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (withInput) {
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
    }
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

    spawned.started = MonotonicNanoseconds();
    const int result =
        posix_spawn(&spawned.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (withInput) {
        close(in[0]);
    }
    if (result != 0) {
        close(out[0]);
        if (withInput) {
            close(in[1]);
        }
        return SpawnedChild{};
    }
    spawned.output = out[0];
    spawned.input = withInput ? in[1] : -1;
    return spawned;
}

// Runs a child process on the display with `args`, reads what it reports and its peak memory.
ChildRun RunChild(const std::vector<std::string>& args, const ChildDisplay& display = displays[0]) {
    ChildRun run;
    const SpawnedChild child = SpawnChild(args, display, false);
    if (child.pid == 0) {
        return run;
    }
    std::string report;
    std::array<char, 256> buffer{};
    ssize_t got = 0;
    while ((got = read(child.output, buffer.data(), buffer.size())) > 0) {
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(child.output);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    long long value = 0;
    long peak = 0;
    if (std::sscanf(report.c_str(), "frame %lld %ld", &value, &peak) >= 1) {
        run.startupSeconds = static_cast<double>(value - child.started) / 1e9;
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

// The window manager's close of a window on an X server: the WM_DELETE_WINDOW message of the
// window's WM_PROTOCOLS, sent to the window itself.
class WindowManagerClose {
public:
    explicit WindowManagerClose(const std::string& display)
        : connection(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        protocols = Atom("WM_PROTOCOLS");
        deleteWindow = Atom("WM_DELETE_WINDOW");
    }
    WindowManagerClose(const WindowManagerClose&) = delete;
    WindowManagerClose& operator=(const WindowManagerClose&) = delete;
    ~WindowManagerClose() { xcb_disconnect(connection); }

    bool Close(std::uint32_t window) const {
        if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) {
            return false;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        return xcb_flush(connection) > 0;
    }

private:
    xcb_atom_t Atom(const char* name) const {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};

// Long enough after the first frame for a program to have settled, as it has before a user can
// reach the close button.
constexpr useconds_t SettleBeforeClose = 300000;

// Starts the child in its close mode, closes its window once it has settled, as the window
// manager does on X (`closer`) or through the child's standard input without one, and times the
// close to the process's end; 0 when the child reported no frame or did not end.
double CloseToExitSeconds(const std::vector<std::string>& args, const ChildDisplay& display,
                          const WindowManagerClose* closer) {
    const SpawnedChild child = SpawnChild(args, display, true);
    if (child.pid == 0) {
        return 0;
    }
    std::string report;
    char c = 0;
    while (read(child.output, &c, 1) == 1 && c != '\n') {
        report += c;
    }
    long long frame = 0;
    long peak = 0;
    unsigned long long window = 0;
    const bool reported =
        std::sscanf(report.c_str(), "frame %lld %ld %llu", &frame, &peak, &window) == 3;
    usleep(SettleBeforeClose);
    const long long closed = MonotonicNanoseconds();
    bool sent = false;
    if (reported && closer != nullptr) {
        sent = closer->Close(static_cast<std::uint32_t>(window));
    } else if (reported) {
        sent = write(child.input, "close\n", 6) == 6;
    }
    if (!sent) {
        kill(child.pid, SIGKILL);
    }
    std::array<char, 256> buffer{};
    while (read(child.output, buffer.data(), buffer.size()) > 0) {
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    const long long ended = MonotonicNanoseconds();
    close(child.output);
    close(child.input);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sent && exited ? static_cast<double>(ended - closed) / 1e9 : 0;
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

// The median of the times as `key` in the summary, their least and greatest beside it.
void SummariseTimes(const std::string& key, const std::vector<double>& times) {
    summary[key] = Median(times);
    summary[key + " min"] = *std::min_element(times.begin(), times.end());
    summary[key + " max"] = *std::max_element(times.begin(), times.end());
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
        SummariseTimes(key + " start-up ms", startups[program.name]);
        summary[key + " peak kB"] = Median(peaks[program.name]);
    }
    return true;
}

// The close to the process's end, in rounds as for the start-up.
bool CompareExit(int rounds, const ChildDisplay& display) {
    std::unique_ptr<WindowManagerClose> closer;
    if (!display.server.empty()) {
        closer = std::make_unique<WindowManagerClose>(display.server);
    }
    std::map<std::string, std::vector<double>> exits;
    for (int round = 0; round < rounds; ++round) {
        for (const Program& program : Programs) {
            const double seconds =
                CloseToExitSeconds(program.child("close"), display, closer.get());
            if (seconds <= 0) {
                std::fprintf(stderr, "the %s child did not end after its close on %s\n",
                             program.name, display.name.c_str());
                return false;
            }
            exits[program.name].push_back(seconds * 1000);
        }
    }
    for (const Program& program : Programs) {
        const std::string key = display.name + " " + program.name;
        SummariseTimes(key + " exit ms", exits[program.name]);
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
        displays.push_back(
            {"xvfb", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display}, server.display});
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
    // A child that has ended before its close is written to must not end the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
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
        if (!CompareExit(ComparisonRounds, display)) {
            continue;
        }
        std::printf("  the window manager's close to the process's end, medians of %d interleaved "
                    "runs (target: ratios within 1.10)\n",
                    ComparisonRounds);
        for (const Program& program : Programs) {
            const std::string key = display.name + " " + program.name;
            const double exit = summary[key + " exit ms"];
            std::printf("  %-8s exit %6.1f ms (%.1f-%.1f), ratio %.2f\n", program.name, exit,
                        summary[key + " exit ms min"], summary[key + " exit ms max"],
                        exit / std::max(1e-9, summary[minimal + " exit ms"]));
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
