#pragma once

#include "engine/Board.h"
#include "engine/BrickMove.h"
#include "engine/LevelRules.h"
#include "platform/VirtualKeys.h"
#include "play/GameSoundIds.h"
#include "play/PlayHost.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

// The notification posted to the game view's parent, with one of the codes below in wParam.
inline constexpr std::uint32_t WM_GAMENOTIFY = 0x8000 + 2;

// lParam: the final score.
inline constexpr std::uint32_t NOTIFY_GAMEOVER = 1;
// lParam: cells removed by the whole removal sequence.
inline constexpr std::uint32_t NOTIFY_SCORE = 2;
// lParam: the preview surface's drawing context.
inline constexpr std::uint32_t NOTIFY_NEXTBRICK = 11;
// lParam: cells removed by one removal step.
inline constexpr std::uint32_t NOTIFY_REMOVED = 12;

// The game view's play state: drives the Board from the game timer, plays landings out with
// their pauses and sounds, answers the keys and applies the level rules.
class PlayControl {
public:
    // The bits of GetFlags().
    static constexpr std::uint8_t Running = 0x01;
    static constexpr std::uint8_t Progressive = 0x02;
    static constexpr std::uint8_t BrickVisible = 0x04;
    static constexpr std::uint8_t Paused = 0x08;
    static constexpr std::uint8_t ShowGrid = 0x10;
    static constexpr std::uint8_t SoundOn = 0x20;

    // The view loads the sounds in this order.
    enum class SoundSlot : std::uint8_t {
        Start,
        Cancel,
        Remove,
        Land,
        GameOver,
        AfterGameOver,
    };

    static constexpr std::uintptr_t GameTimerId = 1;
    static constexpr std::int32_t LandingPause = 400;
    static constexpr std::int32_t CollapsePause = 200;

    // The key of each move: the one table that the keyboard, the gamepad and the benchmarks
    // share.
    static constexpr std::array<std::pair<BrickMove, std::uint32_t>, 5> MoveKeys{{
        {BrickMove::Left, VK_LEFT},
        {BrickMove::Right, VK_RIGHT},
        {BrickMove::Cycle, VK_UP},
        {BrickMove::Down, VK_DOWN},
        {BrickMove::Drop, VK_SPACE},
    }};
    static constexpr std::uint32_t KeyOf(BrickMove move) {
        for (const auto& [each, key] : MoveKeys) {
            if (each == move) {
                return key;
            }
        }
        return 0;
    }

    // Throws std::bad_alloc when the Board cannot be allocated.
    PlayControl(PlayHost& host, std::uint32_t notifyMessage, bool progressive);

    PlayControl(const PlayControl&) = delete;
    PlayControl& operator=(const PlayControl&) = delete;

    // Start (true) or cancel (false); false when the game already is in that state.
    bool SetRunning(bool run);
    // Pause (true) or continue (false); false with no game running or nothing to change.
    bool SetPaused(bool pause);
    void SetShowGrid(bool on);
    void SetSoundOn(bool on);

    // The view's window was created: an empty well with all colours, no game running.
    void OnCreate();
    void OnDestroy();
    void OnTimer(std::uintptr_t id);
    // The low 16 bits of keyCode are the virtual key. False when the key is refused and belongs
    // to the platform's default handling: no game running, paused, no brick falling, or a brick
    // that the down arrow has already written into the well.
    bool OnKeyDown(std::uintptr_t keyCode);

    const Board& GetBoard() const { return *board; }
    // For tests and tools that set up a game in progress.
    Board& GetBoardForSetup() { return *board; }
    std::uint8_t GetFlags() const { return flags; }
    bool IsRunning() const { return Has(Running); }
    bool IsPaused() const { return Has(Paused); }
    bool IsBrickVisible() const { return Has(BrickVisible); }
    bool IsGridShown() const { return Has(ShowGrid); }
    bool IsSoundOn() const { return Has(SoundOn); }
    std::int32_t GetInterval() const { return levels.Interval(); }
    std::int32_t GetLevel() const { return levels.Level(); }
    std::uint32_t GetNotifyMessage() const { return notifyMessage; }
    // The six sound resource ids in slot order, the order in which the view loads them.
    const std::array<std::uint32_t, 6>& GetSoundIds() const { return sounds; }

private:
    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
    void Set(std::uint8_t flag, bool on);
    void Play(SoundSlot slot, bool wait);
    void Notify(std::uint32_t code, std::intptr_t value);
    void Show();

    void TickNewBrick();
    void TickFalling();
    void TickLanded();
    void TickClear();
    void TickCollapse();
    void TickGameOver();

    PlayHost& host;
    std::unique_ptr<Board> board;
    std::uint32_t notifyMessage;
    std::uint8_t flags;
    LevelRules levels;
    std::int32_t removedAtStart = 0;
    std::array<std::uint32_t, 6> sounds{
        game_resources::SoundStartId,    game_resources::SoundCancelId,
        game_resources::SoundRemoveId,   game_resources::SoundLandId,
        game_resources::SoundGameOverId, game_resources::SoundAfterGameOverId};
    // Set when the down arrow wrote a blocked brick into the well: moving it now would leave a
    // copy of its colours behind, so it answers no key until the tick that lands it.
    bool brickWritten = false;
};
