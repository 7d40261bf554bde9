/*
 * Runs the game as a sequence of board phases: each game timer tick looks up the Board's phase and
 * calls the matching Tick method. A landing, the removals it causes and the collapse after them
 * are played out within one tick, with blocking sounds or pauses between the pictures. Keys change
 * the falling brick between ticks, and a drop delivers a tick of its own. The flags decide what is
 * accepted, and timer, sound, drawing and notifications go through the host.
 */
#include "play/PlayControl.h"

// The host is kept by reference and must outlive this object.
PlayControl::PlayControl(PlayHost& host, std::uint32_t notifyMessage, bool progressive)
    : host(host), board(std::make_unique<Board>(8, 14, 7)), notifyMessage(notifyMessage),
      flags(static_cast<std::uint8_t>(SoundOn | (progressive ? Progressive : 0))) {}

void PlayControl::Set(std::uint8_t flag, bool on) {
    flags = static_cast<std::uint8_t>(on ? (flags | flag) : (flags & ~flag));
}

void PlayControl::Play(SoundSlot slot, bool wait) {
    if (Has(SoundOn)) {
        // The slot's number is the index into sounds, so the enum and that array must keep the
        // same order.
        host.PlaySound(sounds[static_cast<std::size_t>(slot)], wait);
    }
}

void PlayControl::Notify(std::uint32_t code, std::intptr_t value) {
    host.PostNotify(notifyMessage, code, value);
}

// Needed before a blocking sound or pause: Invalidate alone would show the change only at a later
// paint, after the wait.
void PlayControl::Show() {
    host.ComposeScene();
    host.PresentScene();
}

bool PlayControl::SetRunning(bool run) {
    if (Has(Running) == run) {
        return false;
    }
    board->Reset(5);
    Set(Running, run);
    Set(BrickVisible, false);
    Set(Paused, false);
    brickWritten = false;
    host.ComposeScene();
    host.Invalidate();
    Play(run ? SoundSlot::Start : SoundSlot::Cancel, false);
    host.StopGameTimer();
    if (run) {
        // The levels are renewed before Interval() is read, so a new game does not start at the
        // speed the last one reached.
        levels = LevelRules{};
        host.TakeFocus();
        host.StartGameTimer(levels.Interval());
    }
    return true;
}

bool PlayControl::SetPaused(bool pause) {
    if (!Has(Running) || Has(Paused) == pause) {
        return false;
    }
    Set(Paused, pause);
    if (pause) {
        host.StopGameTimer();
    } else {
        // The timer starts afresh, so a full interval passes before the brick moves again.
        host.StartGameTimer(levels.Interval());
    }
    return true;
}

void PlayControl::SetShowGrid(bool on) {
    Set(ShowGrid, on);
}

void PlayControl::SetSoundOn(bool on) {
    Set(SoundOn, on);
}

void PlayControl::OnCreate() {
    board->Reset(0);
}

void PlayControl::OnDestroy() {
    host.StopGameTimer();
}

void PlayControl::OnTimer(std::uintptr_t id) {
    if (id == GameTimerId) {
        host.TakeFocus();
        // The phase is read once per tick; a handler that moves on to later phases calls their
        // Tick methods itself.
        switch (board->GetPhase()) {
        case PhaseNewBrick:
            TickNewBrick();
            break;
        case PhaseFalling:
            TickFalling();
            break;
        case PhaseLanded:
            TickLanded();
            break;
        case PhaseClear:
            TickClear();
            break;
        case PhaseCollapse:
            TickCollapse();
            break;
        case PhaseGameOver:
            TickGameOver();
            break;
        default:
            break;
        }
    }
    host.ComposeScene();
    host.Invalidate();
}

void PlayControl::TickNewBrick() {
    Set(BrickVisible, true);
    brickWritten = false;
    board->Step();
    host.DrawNextBrick();
    Notify(NOTIFY_NEXTBRICK, host.PreviewContext());
}

void PlayControl::TickFalling() {
    Set(BrickVisible, true);
    // The step that lands the brick goes straight on to the landing instead of leaving it to the
    // next tick.
    if (board->Step() == PhaseLanded) {
        Show();
        TickLanded();
    }
}

void PlayControl::TickLanded() {
    board->Step();
    if (Has(SoundOn)) {
        Play(SoundSlot::Land, true);
    } else {
        // Without sound, a fixed pause stands in for the time the landing sound would block.
        host.Pause(LandingPause);
    }
    Set(BrickVisible, false);
    if (board->GetPhase() == PhaseClear) {
        Show();
        TickClear();
    }
    if (Has(Progressive)) {
        levels.AfterLanding(*board);
    }
}

void PlayControl::TickClear() {
    Set(BrickVisible, false);
    // Taken before the step, so that the score covers this removal and the chained ones. With a
    // total of 40, a step that removes 4 posts NOTIFY_REMOVED with 4; a chained removal of 3 posts
    // 3, and TickCollapse then posts NOTIFY_SCORE with 47 - 40 = 7.
    removedAtStart = board->GetRemovedTotal();
    board->Step();
    Show();
    Notify(NOTIFY_REMOVED, board->GetRemovedTotal() - removedAtStart);
    Play(SoundSlot::Remove, true);
    TickCollapse();
}

void PlayControl::TickCollapse() {
    std::int32_t previous = PhaseClear;
    host.StopGameTimer();
    Set(BrickVisible, false);
    std::int32_t phase = PhaseCollapse;
    do {
        const std::int32_t before = board->GetRemovedTotal();
        phase = board->Step();
        Show();
        // previous is the phase the last Step returned, which is the one this Step carried out.
        // After PhaseChainClear cells were removed, so they are reported; the first pass starts
        // from PhaseClear and just pauses.
        if (previous == PhaseChainClear) {
            Notify(NOTIFY_REMOVED, board->GetRemovedTotal() - before);
            Play(SoundSlot::Remove, true);
        } else {
            host.Pause(CollapsePause);
        }
        previous = phase;
    } while (phase == PhaseCollapse || phase == PhaseChainClear);
    Notify(NOTIFY_SCORE, board->GetRemovedTotal() - removedAtStart);
    if (Has(Progressive)) {
        // Comes before the timer restarts, so that a changed interval already holds for the next
        // tick.
        levels.AfterRemovals(*board);
    }
    host.StartGameTimer(levels.Interval());
}

void PlayControl::TickGameOver() {
    host.StopGameTimer();
    Set(Running, false);
    Set(BrickVisible, false);
    if (Has(SoundOn)) {
        // The first sound is waited for because the second would cut it off. The board is not
        // reset here, so its total is still the final score below.
        Play(SoundSlot::GameOver, true);
        Play(SoundSlot::AfterGameOver, false);
    }
    Notify(NOTIFY_GAMEOVER, board->GetRemovedTotal());
}

bool PlayControl::OnKeyDown(std::uintptr_t keyCode) {
    if (!Has(Running) || !Has(BrickVisible) || Has(Paused) || brickWritten) {
        return false;
    }
    const std::uint32_t key = keyCode & 0xFFFF;
    bool dropped = false;
    for (const auto& [move, moveKey] : MoveKeys) {
        if (moveKey == key) {
            const MoveResult result = ApplyMove(*board, move);
            if (result.changed) {
                host.Invalidate();
            }
            brickWritten = result.written;
            dropped = move == BrickMove::Drop;
            break;
        }
    }
    // Reached by keys outside MoveKeys too: they change nothing but count as handled.
    Show();
    if (dropped) {
        // The landing is played out within this key press instead of at the next tick.
        host.StopGameTimer();
        board->Step();
        host.SendTimerNow();
        // The tick just delivered may have ended the game, and then the timer must stay stopped.
        // Otherwise this replaces a timer TickCollapse may have started, using the interval as the
        // level rules left it.
        if (Has(Running)) {
            host.StartGameTimer(levels.Interval());
        }
    }
    return true;
}
