#include "platform/input/DeviceFolderWatch.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t FolderEvents =
    IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE_SELF;
constexpr std::uint32_t ParentEvents = IN_CREATE | IN_MOVED_TO;

// The key codes that make a device a joystick or a gamepad: BTN_JOYSTICK to the end of the
// gamepad block, and the extra trigger buttons of dance mats and arcade sticks.
constexpr int FirstJoystickKey = 0x120;
constexpr int LastGamepadKey = 0x13f;
constexpr int FirstTriggerHappyKey = 0x2c0;
constexpr int LastTriggerHappyKey = 0x2e7;

// Long after the kernel has freed the removed watches' marks, and short enough that a program
// that makes and drops watches does not gather descriptors.
constexpr int CloseDelayMs = 100;

// A descriptor closed after a delay by the event loop, or with the application, its owner, if
// that ends first.
class ClosingDescriptor : public QObject {
public:
    ClosingDescriptor(int descriptor, QCoreApplication& application) : descriptor(descriptor) {
        setParent(&application);
        QTimer::singleShot(CloseDelayMs, this, &QObject::deleteLater);
    }
    ~ClosingDescriptor() override { close(descriptor); }
    ClosingDescriptor(const ClosingDescriptor&) = delete;
    ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;

private:
    int descriptor;
};

} // namespace

bool HasControllerKeys(const std::string& bitmap) {
    std::istringstream words(bitmap);
    std::vector<unsigned long long> values;
    std::string word;
    while (words >> word) {
        try {
            values.push_back(std::stoull(word, nullptr, 16));
        } catch (const std::exception&) {
            // A word that is not hexadecimal or does not fit makes the whole bitmap count as
            // holding no controller keys.
            return false;
        }
    }
    constexpr int BitsPerWord = static_cast<int>(sizeof(long) * 8);
    const auto has = [&values](int key) {
        const auto index = static_cast<std::size_t>(key / BitsPerWord);
        // The kernel leaves out leading zero words, so a key beyond the list is absent; the check
        // also keeps the subtraction below from wrapping.
        if (index >= values.size()) {
            return false;
        }
        // The lowest word comes last. With 64-bit words, key 0x130 (304) is bit 48 of the word
        // four places before the last.
        const unsigned long long value = values[values.size() - 1 - index];
        return ((value >> (key % BitsPerWord)) & 1ULL) != 0;
    };
    for (int key = FirstJoystickKey; key <= LastGamepadKey; ++key) {
        if (has(key)) {
            return true;
        }
    }
    for (int key = FirstTriggerHappyKey; key <= LastTriggerHappyKey; ++key) {
        if (has(key)) {
            return true;
        }
    }
    return false;
}

DeviceFolderWatch::DeviceFolderWatch(std::string folderPath, std::function<void()> onChange)
    : folder(std::move(folderPath)), changed(std::move(onChange)) {
    inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0) {
        return;
    }
    WatchFolderOrParent();
    notifier = std::make_unique<QSocketNotifier>(inotify, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this] { OnReadable(); });
}

DeviceFolderWatch::~DeviceFolderWatch() {
    notifier.reset();
    if (inotify < 0) {
        return;
    }
    // Closing an instance that still has watches waits in the kernel until their marks are
    // freed, after a grace period of its read-side locks: up to some 20 ms, which at the
    // program's end delays the process's end as much. Watches removed first are freed in the
    // background, and a moment later the close costs nothing; so the descriptor is closed a
    // little later.
    for (const int watch : {folderWatch, parentWatch}) {
        if (watch >= 0) {
            inotify_rm_watch(inotify, watch);
        }
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        try {
            new ClosingDescriptor(inotify, *application);
            return;
        } catch (const std::bad_alloc&) {
            // Closed at once below.
        }
    }
    close(inotify);
}

void DeviceFolderWatch::WatchFolderOrParent() {
    folderWatch = inotify_add_watch(inotify, folder.c_str(), FolderEvents);
    if (folderWatch >= 0) {
        // Once the folder itself is watched, other entries appearing in the parent no longer
        // matter.
        if (parentWatch >= 0) {
            inotify_rm_watch(inotify, parentWatch);
            parentWatch = -1;
        }
        return;
    }
    if (parentWatch < 0) {
        const std::string parent = std::filesystem::path(folder).parent_path().string();
        parentWatch =
            inotify_add_watch(inotify, parent.empty() ? "/" : parent.c_str(), ParentEvents);
    }
}

void DeviceFolderWatch::OnReadable() {
    alignas(inotify_event) char buffer[4096];
    bool folderGone = false;
    bool any = false;
    for (;;) {
        const ssize_t length = read(inotify, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Either event means the kernel drops this watch itself, so its number is only
            // forgotten, not removed.
            if (event->wd == folderWatch && (event->mask & (IN_DELETE_SELF | IN_IGNORED)) != 0) {
                folderGone = true;
            }
            any = true;
            // The name's padded length follows the fixed header, so the sum leads to the next
            // event.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (folderGone) {
        folderWatch = -1;
    }
    // While the folder is missing, each batch of parent events tries it again.
    if (folderWatch < 0) {
        WatchFolderOrParent();
    }
    if (any && changed) {
        changed();
    }
}

bool AnyControllerDevice(const std::string& folder) {
    // With an error code, a missing folder yields an empty iteration and thus false instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("event", 0) != 0) {
            continue;
        }
        std::ifstream capabilities("/sys/class/input/" + name + "/device/capabilities/key");
        std::string bitmap;
        if (capabilities && std::getline(capabilities, bitmap) && HasControllerKeys(bitmap)) {
            return true;
        }
    }
    return false;
}
