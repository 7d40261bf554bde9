/*
 * Schedules the message loop's idle steps through a zero-time timer, merging bursts of activity
 * into one pending run.
 */
#include "platform/windows/core/loop/IdleSteps.h"

#include "platform/windows/core/loop/MessageLoop.h"
#include "platform/windows/core/state/WindowSystem.h"

#include <QTimer>

namespace {

void RunIdle() {
    auto& system = WindowSystem::Instance();
    // Cleared before the steps run, so that activity they cause can schedule another run.
    system.idlePending = false;
    if (system.InModalLoop()) {
        system.idleHeldBack = true;
        return;
    }
    // Steps that want more time get it through a new timer, which lets queued events in between.
    if (MessageLoop* loop = MessageLoop::Current(); loop != nullptr && loop->RunIdleSteps()) {
        NoteActivity();
    }
}

} // namespace

void NoteActivity() {
    auto& system = WindowSystem::Instance();
    if (system.idlePending) {
        return;
    }
    system.idlePending = true;
    // A zero-time timer fires once the events already queued have been handled.
    QTimer::singleShot(0, &system, [] { RunIdle(); });
}

void ResumeIdle() {
    auto& system = WindowSystem::Instance();
    // When modal loops are nested, the steps stay held back until the outermost one has ended.
    if (system.idleHeldBack && !system.InModalLoop()) {
        system.idleHeldBack = false;
        NoteActivity();
    }
}
