/*
 * Turns the command line into options, skipping the program's name and stopping at a null
 * argument.
 */
#include "shell/GameOptions.h"

#include <string_view>

GameOptions ReadGameOptions(int argc, const char* const* argv) {
    GameOptions options;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::string_view(argv[i]) == "--shapes") {
            options.shapes = true;
        }
    }
    return options;
}
