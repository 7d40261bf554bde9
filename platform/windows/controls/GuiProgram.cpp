#include "platform/windows/controls/GuiProgram.h"

#include "platform/windows/controls/SessionBus.h"
#include "platform/windows/controls/StandardControls.h"
#include "platform/windows/controls/TeardownDeadline.h"
#include "texts/SystemLocale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Far longer than the teardown and the exit take (milliseconds), even under the sanitizers,
// whose leak check runs after main.
constexpr std::chrono::seconds TeardownLimit{3};

QtMessageHandler previousHandler = nullptr;
std::string programName;
// The platform plugins the desktop was asked for but does not have, from its warnings.
std::vector<std::string> missingPlugins;
// Whether a plugin was found but could not open its display.
bool pluginFoundButFailed = false;

// The text between the first pair of double quotes, or empty.
std::string Quoted(const std::string& text) {
    const std::size_t open = text.find('"');
    const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

// The desktop reports each platform plugin it tries in a warning; a plugin that is not
// installed is a different fault from a display that cannot be reached.
void NotePluginWarning(const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr || std::strcmp(context.category, "qt.qpa.plugin") != 0) {
        return;
    }
    const std::string text = message.toStdString();
    if (text.starts_with("Could not find the Qt platform plugin")) {
        missingPlugins.push_back(Quoted(text));
    } else if (text.find("even though it was found") != std::string::npos) {
        pluginFoundButFailed = true;
    }
}

void PrintMissingPlugins(const std::string& fatalMessage) {
    std::string names;
    for (const std::string& plugin : missingPlugins) {
        names += (names.empty() ? "\"" : ", \"") + plugin + "\"";
    }
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    std::string line = programName + ": cannot open a window: no Qt platform plugin " + names;
    if (requested != nullptr && *requested != '\0') {
        line += std::string(" (QT_QPA_PLATFORM=") + requested + ")";
    }
    // The desktop lists what is installed at the end of its fatal message.
    const std::string listed = "Available platform plugins are: ";
    const std::size_t at = fatalMessage.find(listed);
    if (at != std::string::npos) {
        std::string installed = fatalMessage.substr(at + listed.size());
        while (!installed.empty() && (installed.back() == '.' || installed.back() == '\n')) {
            installed.pop_back();
        }
        line += "; installed: " + installed;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The desktop's closing advice ("reinstalling the application may fix this problem") would
// mislead a user without a display, so the program's own line replaces it; the desktop's
// warnings before it, which say what failed, are printed as usual.
void PrintCannotOpenWindow(const std::string& fatalMessage) {
    if (!missingPlugins.empty()) {
        PrintMissingPlugins(fatalMessage);
        if (!pluginFoundButFailed) {
            std::fflush(stderr);
            return;
        }
    }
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
        PrintCannotOpenWindow(message.toStdString());
        std::_Exit(1);
    }
    NotePluginWarning(context, message);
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

// The toolkit's own texts (file dialogs, the buttons of message boxes) in the language the
// program's texts follow; English where the toolkit has no translation for it.
void LoadToolkitTranslations(QTranslator& translator) {
    const std::string locale = MessagesLocaleName();
    if (!locale.empty() &&
        translator.load(QLocale(QString::fromStdString(locale)), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
}

} // namespace

int RunGuiProgram(int& argc, char** argv, const std::function<int()>& body) {
    programName = BaseName(argc > 0 ? argv[0] : nullptr);
    NameSessionBusWithoutAutolaunch();
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QTranslator toolkitTexts;
    LoadToolkitTranslations(toolkitTexts);
    RegisterStandardControls();
    const int exitCode = body ? body() : 0;
    // From here to the end of the process: the application's teardown, then what runs after
    // main.
    StartTeardownDeadline(TeardownLimit, exitCode);
    return exitCode;
}

void SetDesktopEntry(const char* entryId) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(entryId));
}
