#include "platform/input/Gamepads.h"

#include "platform/SdlLibrary.h"
#include "platform/input/DeviceFolderWatch.h"
#include "platform/input/DeviceWake.h"
#include "platform/input/SdlControllerLibrary.h"
#include "platform/windows/operations/WindowOperations.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t ButtonCount = static_cast<std::size_t>(GamepadButton::Count);
using ButtonStates = std::array<bool, ButtonCount>;

constexpr int QuickIntervalMs = 5;
constexpr int RestingIntervalMs = 250;
// Qt does not report the desktop's key-repeat delay; this is the usual desktop default.
constexpr int RepeatDelayMs = 500;
// The stick moves past the first value to press and back inside the second to release, so a
// stick held near the edge of the dead zone does not chatter.
constexpr int StickPress = 12000;
constexpr int StickRelease = 8000;
constexpr int StartUpLookDelayMs = 200;
// After the device folder changes, SDL hears of the device only once the desktop has set it up.
constexpr std::array<int, 3> SettleDelaysMs{100, 400, 1500};

constexpr std::array<std::pair<GamepadButton, SDL_GameControllerButton>, 9> ButtonMap{{
    {GamepadButton::A, SDL_CONTROLLER_BUTTON_A},
    {GamepadButton::B, SDL_CONTROLLER_BUTTON_B},
    {GamepadButton::X, SDL_CONTROLLER_BUTTON_X},
    {GamepadButton::Y, SDL_CONTROLLER_BUTTON_Y},
    {GamepadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {GamepadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {GamepadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {GamepadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {GamepadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
}};

std::size_t Index(GamepadButton button) {
    return static_cast<std::size_t>(button);
}

int RepeatPeriodMs() {
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? std::max(1, 1000 / rate) : 33;
}

struct Controller {
    SDL_GameController* handle = nullptr;
    // Null where the device cannot wake the loop: the controller is then read on a timer.
    std::unique_ptr<DeviceWake> wake;
    SDL_JoystickID id = -1;
    ButtonStates held{};
    // Presses that SDL reported since the last read: a tap shorter than the time between two
    // reads still counts.
    std::array<int, ButtonCount> reported{};
    std::array<qint64, ButtonCount> nextRepeat{};
    bool stickLeft = false;
    bool stickRight = false;
};

} // namespace

class GamepadHub : public QObject {
public:
    GamepadHub(HWND window, GamepadListener& listener, const std::string& folder);
    ~GamepadHub() override;

    void SetRepeating(GamepadButton button, bool repeating) { repeats[Index(button)] = repeating; }
    void SetQuickResponse(bool on) {
        quick = on;
        UpdatePolling();
    }
    int Count() const { return static_cast<int>(controllers.size()); }
    bool Started() const { return started; }

private:
    void OnDevicesChanged();
    void OnSettle();
    bool Start();
    void Stop();
    void Detect();
    void Poll();
    // Reads the controller's buttons; with deliver, sends the new presses and the repeats due.
    bool Read(Controller& controller, bool deliver);
    // Runs SDL's update and notes the presses it reported.
    void Update();
    void NoteStick(Controller& controller, Sint16 x, bool count);
    void UpdatePolling();
    bool WindowActive() const;
    bool AnyRepeatingHeld() const;
    bool AnyWithoutWake() const;

    HWND window;
    GamepadListener& listener;
    const SdlControllerLibrary* sdl = nullptr;
    bool started = false;
    bool quick = false;
    bool polling = false;
    // Set while the controllers' presses are delivered: SDL runs, one is open, the window is
    // active.
    bool reading = false;
    std::size_t settleStep = 0;
    ButtonStates repeats{};
    std::vector<Controller> controllers;
    QTimer pollTimer;
    QTimer settleTimer;
    QElapsedTimer clock;
    DeviceFolderWatch watch;
};

GamepadHub::GamepadHub(HWND owner, GamepadListener& receiver, const std::string& folder)
    : window(owner), listener(receiver), watch(folder, [this] { OnDevicesChanged(); }) {
    clock.start();
    pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer, &QTimer::timeout, this, [this] { Poll(); });
    settleTimer.setSingleShot(true);
    connect(&settleTimer, &QTimer::timeout, this, [this] { OnSettle(); });
    // The active window is known once the change has been handled: look after it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { UpdatePolling(); }); });
    // Loading SDL and the libraries it needs takes a while: a controller that is already plugged
    // in is looked for once the window is up, so that it never delays the first frame.
    QTimer::singleShot(StartUpLookDelayMs, this, [this, folder] {
        if (!started && AnyControllerDevice(folder)) {
            OnDevicesChanged();
        }
    });
}

GamepadHub::~GamepadHub() {
    Stop();
}

void GamepadHub::OnDevicesChanged() {
    if (Start()) {
        Detect();
        settleStep = 0;
        settleTimer.start(SettleDelaysMs[0]);
    }
}

void GamepadHub::OnSettle() {
    Detect();
    if (++settleStep < SettleDelaysMs.size()) {
        settleTimer.start(SettleDelaysMs[settleStep]);
    } else if (controllers.empty()) {
        // Nothing came: SDL is shut down again until the next device appears.
        Stop();
    }
}

bool GamepadHub::Start() {
    if (started) {
        return true;
    }
    sdl = SdlControllerLibrary::Get();
    if (sdl == nullptr) {
        return false;
    }
    if (!StartSdlSubsystem(*sdl, SDL_INIT_GAMECONTROLLER)) {
        return false;
    }
    started = true;
    // Only the events that make the controllers' presses are queued; each update takes them.
    const std::lock_guard stateLock(SdlStateMutex());
    for (Uint32 type = SDL_JOYAXISMOTION; type < SDL_FINGERDOWN; ++type) {
        sdl->eventState(type, SDL_IGNORE);
    }
    for (Uint32 type :
         {SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP,
          SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
        sdl->eventState(type, SDL_ENABLE);
    }
    return true;
}

void GamepadHub::Stop() {
    pollTimer.stop();
    settleTimer.stop();
    if (!started) {
        return;
    }
    for (Controller& controller : controllers) {
        controller.wake.reset();
        sdl->gameControllerClose(controller.handle);
    }
    controllers.clear();
    reading = false;
    // Only this subsystem: sound keeps its own, and SDL counts each start.
    StopSdlSubsystem(*sdl, SDL_INIT_GAMECONTROLLER);
    started = false;
}

void GamepadHub::Detect() {
    if (!started || polling) {
        return;
    }
    polling = true;
    // The update also looks for devices that came or went.
    Update();
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [this](Controller& controller) {
                                         if (sdl->gameControllerGetAttached(controller.handle)) {
                                             return false;
                                         }
                                         controller.wake.reset();
                                         sdl->gameControllerClose(controller.handle);
                                         return true;
                                     }),
                      controllers.end());
    const int count = sdl->numJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!sdl->isGameController(index)) {
            continue;
        }
        const SDL_JoystickID id = sdl->joystickGetDeviceInstanceID(index);
        const bool known = std::any_of(controllers.begin(), controllers.end(),
                                       [id](const Controller& c) { return c.id == id; });
        if (known) {
            continue;
        }
        if (SDL_GameController* handle = sdl->gameControllerOpen(index)) {
            Controller controller;
            controller.handle = handle;
            controller.id = id;
            const char* path =
                sdl->gameControllerPath != nullptr ? sdl->gameControllerPath(handle) : nullptr;
            // Only event devices: raw HID devices report all the time, even at rest.
            if (path != nullptr && std::string_view(path).rfind("/dev/input/event", 0) == 0) {
                // Read after the wake-up has returned: reading may close this very device.
                controller.wake = std::make_unique<DeviceWake>(path, [this] {
                    QMetaObject::invokeMethod(
                        this, [this] { Poll(); }, Qt::QueuedConnection);
                });
                if (!controller.wake->Open()) {
                    controller.wake.reset();
                }
            }
            // A button already held when the controller arrives is no press.
            Read(controller, false);
            controllers.push_back(std::move(controller));
        }
    }
    polling = false;
    UpdatePolling();
}

void GamepadHub::Poll() {
    if (!started || polling || !reading) {
        return;
    }
    polling = true;
    Update();
    bool lost = false;
    for (Controller& controller : controllers) {
        if (!sdl->gameControllerGetAttached(controller.handle)) {
            lost = true;
            continue;
        }
        if (!Read(controller, true)) {
            break;
        }
    }
    polling = false;
    if (lost) {
        Detect();
        if (controllers.empty()) {
            settleStep = 0;
            settleTimer.start(SettleDelaysMs[0]);
        }
    }
    UpdatePolling();
}

void GamepadHub::Update() {
    sdl->gameControllerUpdate();
    std::array<SDL_Event, 64> events{};
    int count = 0;
    while ((count = sdl->peepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                    SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1)) > 0) {
        for (const SDL_Event& event : std::span(events.data(), static_cast<std::size_t>(count))) {
            const SDL_JoystickID id = event.type == SDL_CONTROLLERBUTTONDOWN   ? event.cbutton.which
                                      : event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which
                                                                               : -1;
            const auto controller =
                std::find_if(controllers.begin(), controllers.end(),
                             [id](const Controller& c) { return id >= 0 && c.id == id; });
            if (controller == controllers.end()) {
                continue;
            }
            if (event.type == SDL_CONTROLLERAXISMOTION) {
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    NoteStick(*controller, event.caxis.value, true);
                }
                continue;
            }
            for (const auto& [button, sdlButton] : ButtonMap) {
                if (event.cbutton.button == sdlButton) {
                    ++controller->reported[Index(button)];
                }
            }
        }
    }
}

void GamepadHub::NoteStick(Controller& controller, Sint16 x, bool count) {
    const bool left = x < (controller.stickLeft ? -StickRelease : -StickPress);
    const bool right = x > (controller.stickRight ? StickRelease : StickPress);
    if (count && left && !controller.stickLeft) {
        ++controller.reported[Index(GamepadButton::Left)];
    }
    if (count && right && !controller.stickRight) {
        ++controller.reported[Index(GamepadButton::Right)];
    }
    controller.stickLeft = left;
    controller.stickRight = right;
}

bool GamepadHub::Read(Controller& controller, bool deliver) {
    ButtonStates now{};
    for (const auto& [button, sdlButton] : ButtonMap) {
        now[Index(button)] = sdl->gameControllerGetButton(controller.handle, sdlButton) != 0;
    }
    NoteStick(controller, sdl->gameControllerGetAxis(controller.handle, SDL_CONTROLLER_AXIS_LEFTX),
              false);
    now[Index(GamepadButton::Left)] = now[Index(GamepadButton::Left)] || controller.stickLeft;
    now[Index(GamepadButton::Right)] = now[Index(GamepadButton::Right)] || controller.stickRight;

    const qint64 time = clock.elapsed();
    const ButtonStates before = controller.held;
    const std::array<int, ButtonCount> reported = controller.reported;
    controller.held = now;
    controller.reported = {};
    for (std::size_t b = 0; b < ButtonCount; ++b) {
        // A press that the state shows but SDL did not report (the update that made it came
        // before the controller was known) counts too, once.
        int presses = std::max(reported[b], now[b] && !before[b] ? 1 : 0);
        bool repeat = false;
        if (presses > 0) {
            controller.nextRepeat[b] = time + RepeatDelayMs;
        } else if (now[b] && repeats[b] && time >= controller.nextRepeat[b]) {
            repeat = true;
            presses = 1;
            controller.nextRepeat[b] =
                std::max(controller.nextRepeat[b] + RepeatPeriodMs(), time + 1);
        }
        for (; deliver && presses > 0; --presses) {
            if (!WindowActive()) {
                return false;
            }
            // The handler may block (a landing plays out) but opens no loop of its own.
            listener.OnGamepadPress(static_cast<GamepadButton>(b), repeat);
        }
    }
    return true;
}

void GamepadHub::UpdatePolling() {
    const bool wanted = started && !controllers.empty() && WindowActive();
    if (!wanted) {
        pollTimer.stop();
        for (Controller& controller : controllers) {
            if (controller.wake) {
                controller.wake->SetEnabled(false);
            }
        }
        reading = false;
        return;
    }
    if (!reading && !polling) {
        // What was pressed while another window was active is no press here.
        Update();
        for (Controller& controller : controllers) {
            Read(controller, false);
        }
        reading = true;
    }
    for (Controller& controller : controllers) {
        if (controller.wake) {
            controller.wake->SetEnabled(true);
        }
    }
    // Devices that wake the loop need no timer, but a held button's repeats do.
    const bool repeating = AnyRepeatingHeld();
    if (!repeating && !AnyWithoutWake()) {
        pollTimer.stop();
        return;
    }
    const int interval = quick || repeating ? QuickIntervalMs : RestingIntervalMs;
    if (!pollTimer.isActive()) {
        pollTimer.start(interval);
    } else if (pollTimer.interval() != interval) {
        pollTimer.setInterval(interval);
    }
}

bool GamepadHub::WindowActive() const {
    if (IsWindow(window) == FALSE) {
        return false;
    }
    for (HWND active = GetActiveWindow(); active != nullptr; active = GetParent(active)) {
        if (active == window) {
            return true;
        }
    }
    return false;
}

bool GamepadHub::AnyWithoutWake() const {
    return std::any_of(controllers.begin(), controllers.end(), [](const Controller& controller) {
        return !controller.wake || !controller.wake->Open();
    });
}

bool GamepadHub::AnyRepeatingHeld() const {
    for (const Controller& controller : controllers) {
        for (std::size_t b = 0; b < ButtonCount; ++b) {
            if (repeats[b] && controller.held[b]) {
                return true;
            }
        }
    }
    return false;
}

Gamepads::Gamepads(HWND window, GamepadListener& listener, const std::string& deviceFolder)
    : hub(std::make_unique<GamepadHub>(window, listener, deviceFolder)) {}

Gamepads::~Gamepads() = default;

void Gamepads::SetRepeating(GamepadButton button, bool repeating) {
    hub->SetRepeating(button, repeating);
}

void Gamepads::SetQuickResponse(bool quick) {
    hub->SetQuickResponse(quick);
}

int Gamepads::Count() const {
    return hub->Count();
}

bool Gamepads::Started() const {
    return hub->Started();
}
