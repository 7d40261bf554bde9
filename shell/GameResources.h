#pragma once

// Enters the game's resources into the program's tables by id: strings, icon 128, the About
// box's template 100 and picture 214, the ten tiles and the six sounds.
void RegisterGameResources();
