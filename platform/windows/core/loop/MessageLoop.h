#pragma once

#include "platform/windows/core/state/Messages.h"

#include <vector>

// Sees every key press of the thread before its window does; returning true swallows it.
// Filters run in the order they were added, and not while a modal dialog runs its own loop.
class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    virtual bool PreTranslateMessage(MSG& message) = 0;
};

// Runs once each time the queue has run empty after a message (not after paints alone).
class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    // True asks for another idle pass before the loop waits for messages.
    virtual bool OnIdle() = 0;
};

// The thread's message loop over the desktop's event loop. One loop runs at a time.
class MessageLoop {
public:
    MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;
    ~MessageLoop();

    // The loop of the thread, or null before one exists.
    static MessageLoop* Current();

    // Handlers and filters are not owned; remove them before they are deleted.
    void AddIdleStep(IdleHandler* handler);
    void RemoveIdleStep(IdleHandler* handler);
    void AddMessageFilter(MessageFilter* filter);
    void RemoveMessageFilter(MessageFilter* filter);

    // Dispatches until PostQuitMessage and returns its code; at once if a quit is pending.
    int Run();

    // The platform's entry points for the loop.
    bool RunFilters(MSG& message);
    bool RunIdleSteps();

private:
    std::vector<IdleHandler*> idleSteps;
    std::vector<MessageFilter*> messageFilters;
};

// Ends the running loop (and any modal dialog loop inside it) once the current handler returns.
void PostQuitMessage(int exitCode);
