#pragma once

#include "shell/GameOptions.h"

// Enters the game's resources into the program's tables by id: strings, icon 128, the About
// box's template 100 and picture 214, the ten tiles and the six sounds; and gives the windows the
// compact font and check boxes that their fixed layout was made for (call with the application
// made, before the first window). The options choose the tiles' look.
void RegisterGameResources(const GameOptions& options = {});
