#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct ChildEnd {
    bool ended = false;
    int exitCode = -1;
    std::string output;
};

// Runs the teardown child in `mode` with stdout and stderr on pipes. stderr's pipe is never
// read: a child that writes enough to it blocks. A child still running after `wait` is killed.
ChildEnd RunChild(const char* mode, std::chrono::milliseconds wait) {
    int out[2];
    int err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    char program[] = ZOBREL_TEARDOWN_CHILD;
    std::string modeText = mode;
    char* argv[] = {program, modeText.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    ChildEnd end;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << spawned;
        close(out[0]);
        close(err[0]);
        return end;
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(out[0]);
            close(err[0]);
            return end;
        }
        std::this_thread::sleep_for(10ms);
    }
    end.ended = WIFEXITED(status);
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[256];
    for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        end.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    close(err[0]);
    return end;
}

// The deadline (200 ms, exit code 7) ends a process that hangs however it hangs; a process that
// ends in time keeps its own exit code (5) and its output.
TEST(TeardownDeadline, EndsTheProcessWhateverItsStreamsAndThreadsDo) {
    struct Case {
        const char* mode;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"stderr-blocked", 7, ""},
        {"hang-after-main", 7, ""},
        {"in-time", 5, "flushed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mode);
        const ChildEnd end = RunChild(row.mode, 20s);
        ASSERT_TRUE(end.ended) << "still running long after the deadline";
        EXPECT_EQ(end.exitCode, row.exitCode);
        EXPECT_EQ(end.output, row.output);
    }
}

} // namespace
