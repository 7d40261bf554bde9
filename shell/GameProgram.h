#pragma once

#include "shell/GameOptions.h"

// The game from start to close: registers the resources, builds and shows the frame and runs
// the message loop. Returns the process exit code: 0 after a normal close, 1 when the main
// window cannot be created.
int RunGame(const GameOptions& options = {});

struct ProgramUsage;
// What --help and --version say about the game.
extern const ProgramUsage GameUsage;
