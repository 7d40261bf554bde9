// Build step: writes the game's icon at the sizes its windows take and the About box's picture
// as data of the program, so that it does not draw them at start-up.
// Usage: zobrel_make_game_pictures OUTPUT.cpp
#include "platform/resources/PictureTable.h"
#include "shell/GamePictureData.h"
#include "shell/resources/AboutPicture.h"
#include "shell/resources/GameIcon.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::vector<pictures::TablePicture> table;
    for (const int size : GameWindowIconSizes) {
        table.push_back({game_resources::GameIconId, size, game_resources::DrawGameIcon(size)});
    }
    table.push_back({game_resources::AboutPictureId, 0, game_resources::DrawAboutPicture()});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    pictures::WritePictureTable(out, "shell/GamePictureData.h", "GamePicture", table);
    out.close();
    return out ? 0 : 1;
}
