#pragma once

// What the game's command line chooses. Arguments it does not know are ignored, as the desktop
// may pass its own.
struct GameOptions {
    // Each colour's disc carries its own symbol as well.
    bool shapes = false;
};

GameOptions ReadGameOptions(int argc, const char* const* argv);
