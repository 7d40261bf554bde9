/*
 * Brings up Qt, the registrations and the message loop in a fixed order.
 */
#include "bench/GameBenchApp.h"

#include "platform/windows/controls/StandardControls.h"
#include "shell/GameResources.h"

// Prepare is evaluated as an argument, so its variables are set before QApplication's constructor
// runs.
GameBenchApp::GameBenchApp(int& argc, char** argv) : application(Prepare(argc), argv) {
    RegisterStandardControls();
    RegisterGameResources();
    loop.emplace();
}

int& GameBenchApp::Prepare(int& argc) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    return argc;
}
