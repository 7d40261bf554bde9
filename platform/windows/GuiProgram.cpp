#include "platform/windows/GuiProgram.h"

#include "platform/windows/StandardControls.h"
#include "platform/windows/TeardownDeadline.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Far longer than a teardown takes (milliseconds), even under the sanitizers.
constexpr std::chrono::seconds TeardownLimit{3};

QtMessageHandler previousHandler = nullptr;
std::string programName;

// The desktop's closing advice ("reinstalling the application may fix this problem") would
// mislead a user without a display, so the program's own line replaces it; the desktop's
// warnings before it, which say what failed, are printed as usual.
void PrintCannotOpenWindow() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
    }
    if (named.empty()) {
        std::fprintf(stderr,
                     "%s: cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)\n",
                     programName.c_str());
    } else {
        std::fprintf(stderr, "%s: cannot open a window: the display cannot be reached (%s)\n",
                     programName.c_str(), named.c_str());
    }
    std::fflush(stderr);
}

// The desktop reports a display it cannot open as a fatal message and would then abort: the
// program ends with 1 instead.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg) {
        PrintCannotOpenWindow();
        std::_Exit(1);
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

std::string BaseName(const char* path) {
    if (path == nullptr || *path == '\0') {
        return "program";
    }
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

int RunGuiProgram(int& argc, char** argv, const std::function<int()>& body) {
    programName = BaseName(argc > 0 ? argv[0] : nullptr);
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    // Declared before the application, so that it watches the application's teardown.
    TeardownDeadline deadline(TeardownLimit);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    RegisterStandardControls();
    const int exitCode = body ? body() : 0;
    deadline.Start(exitCode);
    return exitCode;
}

void SetDesktopEntry(const char* entryId) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(entryId));
}
