#pragma once

#include <functional>
#include <sys/types.h>

// A forked copy of the test that runs body and exits with what it returns, without running the
// parent's destructors or the test framework's exit handlers.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess(); // kills and reaps a child still running

    // The wait status, once the child has ended.
    int Wait();

private:
    pid_t pid = -1;
    int status = 0;
};

// Exit codes the children report.
inline constexpr int ChildSucceeded = 0;
inline constexpr int ChildFailed = 1;
