// Wake-ups of an idle game after one game played with sound, beside the minimal Qt program idle
// after its first frame (target: no more than it). The game runs with SDL's dummy audio driver
// and with ALSA, the driver SDL falls back to without a sound server; where ALSA finds no
// device the game plays silently, and the figure shows what SDL's audio costs even so.
// A wake-up is a context switch of any thread of the child, read from /proc/PID/task/*/status
// over 20 seconds; the count starts 5 seconds after the child reports idle, once the game's last
// sound (2.9 seconds) has ended and the sound device has closed (1.5 seconds after it). Threads
// that start and end within the count are missed; the figure also gives the threads left.
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr auto Settle = std::chrono::seconds(5);
constexpr auto CountFor = std::chrono::seconds(20);

struct Tasks {
    long long switches = 0;
    int threads = 0;
};

Tasks ReadTasks(pid_t pid) {
    Tasks tasks;
    std::error_code error;
    const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            long long value = 0;
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &value) == 1 ||
                std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &value) == 1) {
                tasks.switches += value;
            }
        }
        ++tasks.threads;
    }
    return tasks;
}

struct Wakeups {
    bool ok = false;
    double perSecond = 0;
    int threads = 0;
};

// Starts the child headless with the audio driver given, waits for its "idle", counts, and ends
// it. What the audio libraries print about missing devices is dropped.
Wakeups CountChildWakeups(const std::string& program, const char* mode, const char* audioDriver) {
    Wakeups result;
    int out[2];
    if (pipe(out) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8",
                                            std::string("SDL_AUDIODRIVER=") + audioDriver};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("PATH=", 0) == 0 ||
            entry.rfind("HOME=", 0) == 0) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string programCopy = program;
    std::string modeCopy = mode;
    char* argv[] = {programCopy.data(), modeCopy.data(), nullptr};

    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    std::string report;
    char buffer[256];
    ssize_t got = 0;
    while (report.find("idle\n") == std::string::npos &&
           (got = read(out[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    if (report.find("idle\n") != std::string::npos) {
        std::this_thread::sleep_for(Settle);
        const auto start = std::chrono::steady_clock::now();
        const Tasks before = ReadTasks(child);
        std::this_thread::sleep_for(CountFor);
        const Tasks after = ReadTasks(child);
        const std::chrono::duration<double> counted = std::chrono::steady_clock::now() - start;
        result.ok = after.threads > 0;
        result.perSecond = static_cast<double>(after.switches - before.switches) / counted.count();
        result.threads = after.threads;
    }
    kill(child, SIGKILL);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

void Measure(benchmark::State& state, const char* program, const char* mode,
             const char* audioDriver) {
    Wakeups run;
    for (auto _ : state) {
        run = CountChildWakeups(program, mode, audioDriver);
        if (!run.ok) {
            state.SkipWithError("the child did not report idle");
            return;
        }
    }
    state.counters["wakeups_per_s"] = run.perSecond;
    state.counters["threads"] = run.threads;
}

void BM_WakeupsIdleAfterGame(benchmark::State& state, const char* audioDriver) {
    Measure(state, ZOBREL_GAME_CHILD, "after-game", audioDriver);
}

void BM_WakeupsIdleMinimalQt(benchmark::State& state) {
    Measure(state, ZOBREL_MINIMAL_QT, "wakeups", "dummy");
}

} // namespace

BENCHMARK_CAPTURE(BM_WakeupsIdleAfterGame, dummy, "dummy")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WakeupsIdleAfterGame, alsa, "alsa")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WakeupsIdleMinimalQt)->Iterations(1)->Unit(benchmark::kSecond);
