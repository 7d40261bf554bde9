#include "engine/Board.h"
#include "engine/HeadlessLevels.h"
#include "platform/drawing/GdiHandles.h"
#include "platform/drawing/PngFile.h"
#include "view/GameSurfaces.h"
#include "view/TileSet.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Plays a seeded game without a display, moving the brick at random as the other headless games
// do, and writes the scene and the preview as they stand after the last step: for the README and
// for looking at.

namespace {

// strtoul stops at the first character that can't belong to the number, so "12x" fails on what is
// left over and "" fails because nothing was read.
bool ParseCount(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0';
}

int PlayAndSave(const std::string& folder, unsigned seed, unsigned long steps) {
    RegisterTileResources();
    std::srand(seed);
    Board board(8, 14, 7);
    GameSurfaces surfaces(board);
    ContextHandle screen(CreateCompatibleDC(nullptr));
    surfaces.CreateSurfaces(screen.Get(), 0);
    board.Reset(5);

    HeadlessPlayer player(seed);
    unsigned long played = 0;
    for (; played < steps && board.GetPhase() != PhaseGameOver; ++played) {
        const bool entering = board.GetPhase() == PhaseNewBrick;
        player.Move(board);
        player.Step(board);
        if (entering && board.GetPhase() == PhaseFalling) {
            surfaces.DrawNextBrick();
        }
    }
    // Before the first brick the preview is the empty frame.
    surfaces.MakePreview();
    const bool falling = board.GetPhase() == PhaseFalling;
    surfaces.ComposeScene(falling ? GameSurfaces::BrickVisible : 0);

    const std::string scenePath = folder + "/scene.png";
    const std::string previewPath = folder + "/preview.png";
    if (!SaveBitmapAsPng(*surfaces.SceneContext()->selected, scenePath) ||
        !SaveBitmapAsPng(*surfaces.PreviewContext()->selected, previewPath)) {
        std::fprintf(stderr, "zobrel_scene_png: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s\n%s\nscore %d after %lu steps\n", scenePath.c_str(), previewPath.c_str(),
                static_cast<int>(board.GetRemovedTotal()), played);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long seed = 1;
    unsigned long steps = 400;
    if (argc < 2 || argc > 4 || (argc > 2 && !ParseCount(argv[2], seed)) ||
        (argc > 3 && !ParseCount(argv[3], steps))) {
        std::fprintf(stderr, "usage: zobrel_scene_png FOLDER [SEED] [STEPS]\n");
        return 2;
    }
    return PlayAndSave(argv[1], static_cast<unsigned>(seed), steps);
}
