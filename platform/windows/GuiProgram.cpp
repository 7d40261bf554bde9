#include "platform/windows/GuiProgram.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr;

// The desktop reports a display it cannot open as a fatal message and would then abort: the
// message is printed as it is and the program ends with 1 instead.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

} // namespace

int RunGuiProgram(int& argc, char** argv, const std::function<int()>& body) {
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    return body ? body() : 0;
}

void SetDesktopEntry(const char* entryId) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(entryId));
}
