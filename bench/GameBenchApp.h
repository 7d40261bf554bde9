// The application a benchmark of the game's windows runs in: Qt on its offscreen platform with
// no sound device, the standard controls and the game's resources registered, and the message
// loop the windows' messages go through.
#pragma once

#include "platform/windows/core/loop/MessageLoop.h"

#include <QApplication>
#include <optional>

class GameBenchApp {
public:
    GameBenchApp(int& argc, char** argv);

private:
    // Sets the platform before the application reads it.
    static int& Prepare(int& argc);

    QApplication application;
    // Comes up after the registrations, as in the programs.
    std::optional<MessageLoop> loop;
};
