/*
 * Runs the program's main loop on a QEventLoop and keeps the lists of message filters and idle
 * steps. The first MessageLoop constructed becomes the current one, which the idle scheduling
 * looks up through Current. Run and PostQuitMessage meet in the shared WindowSystem, which holds
 * the quit request, the exit code and the running loops. The handler lists store plain pointers,
 * so a handler must be removed before it is destroyed.
 */
#include "platform/windows/core/loop/MessageLoop.h"

#include "platform/windows/core/state/WindowSystem.h"

#include <QEventLoop>
#include <algorithm>

MessageLoop::MessageLoop() {
    auto& system = WindowSystem::Instance();
    if (system.messageLoop == nullptr) {
        system.messageLoop = this;
    }
}

MessageLoop::~MessageLoop() {
    auto& system = WindowSystem::Instance();
    if (system.messageLoop == this) {
        system.messageLoop = nullptr;
    }
}

MessageLoop* MessageLoop::Current() {
    return WindowSystem::Instance().messageLoop;
}

void MessageLoop::AddIdleStep(IdleHandler* handler) {
    if (handler != nullptr) {
        idleSteps.push_back(handler);
    }
}

void MessageLoop::RemoveIdleStep(IdleHandler* handler) {
    idleSteps.erase(std::remove(idleSteps.begin(), idleSteps.end(), handler), idleSteps.end());
}

void MessageLoop::AddMessageFilter(MessageFilter* filter) {
    if (filter != nullptr) {
        messageFilters.push_back(filter);
    }
}

void MessageLoop::RemoveMessageFilter(MessageFilter* filter) {
    messageFilters.erase(std::remove(messageFilters.begin(), messageFilters.end(), filter),
                         messageFilters.end());
}

bool MessageLoop::RunFilters(MSG& message) {
    // A filter may remove itself while it runs.
    const std::vector<MessageFilter*> filters = messageFilters;
    // Walks the copy but checks the live list, so a filter removed by an earlier one is not
    // called; one added meanwhile waits for the next message.
    for (MessageFilter* filter : filters) {
        if (std::find(messageFilters.begin(), messageFilters.end(), filter) !=
                messageFilters.end() &&
            filter->PreTranslateMessage(message)) {
            return true;
        }
    }
    return false;
}

bool MessageLoop::RunIdleSteps() {
    const std::vector<IdleHandler*> steps = idleSteps;
    bool more = false;
    for (IdleHandler* step : steps) {
        if (std::find(idleSteps.begin(), idleSteps.end(), step) != idleSteps.end()) {
            // OnIdle stands on the left of || so that each step still runs after an earlier one
            // has asked for more.
            more = step->OnIdle() || more;
        }
    }
    return more;
}

int MessageLoop::Run() {
    auto& system = WindowSystem::Instance();
    // A quit posted before Run is honoured without entering a loop.
    if (!system.quitRequested) {
        QEventLoop loop;
        system.loops.push_back(&loop);
        loop.exec();
        // The list holds the address of a local, so it must be taken out before the loop goes out
        // of scope.
        system.loops.erase(std::remove(system.loops.begin(), system.loops.end(), &loop),
                           system.loops.end());
    }
    // Consumes the request, so a later Run starts a loop again.
    system.quitRequested = false;
    return system.quitCode;
}

void PostQuitMessage(int exitCode) {
    WindowSystem::Instance().RequestQuit(exitCode);
}
