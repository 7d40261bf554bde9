/*
 * Checks the game's pictures by reading the pixels of the bitmaps selected into the surfaces'
 * contexts. ReadTiles turns a picture back into tile identifiers, and the expected grids come from
 * Ring with single cells changed. In the fixture, GameSurfaces draws from a Board: a test changes
 * the board, then calls a compose or draw method to make the change visible. Other tests cover
 * surfaces without a window context, the lifetime of the handles, and step-by-step composition
 * against a fresh one.
 */
#include "view/GameSurfaces.h"

#include "engine/Board.h"
#include "platform/drawing/GdiHandles.h"
#include "view/TileSet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int Wall = TileWall;
constexpr int Blank = TileEmpty;
constexpr int Grid = TileGrid;

// A picture read back as the grid of tiles it is made of; 0 where a block is no whole tile.
using TileMap = std::vector<std::vector<int>>;

// Builds the tile of each identifier in turn and compares it pixel by pixel with the block at
// left, top; the first full match wins. The context must have a bitmap selected, and the block
// must lie wholly inside it, as the offsets are not checked here.
int TileAt(HDC context, int left, int top) {
    const Bitmap& picture = *context->selected;
    for (int id : TileIds) {
        const Bitmap tile = BuildTile(id);
        bool same = true;
        for (int y = 0; same && y < TileSize; ++y) {
            for (int x = 0; same && x < TileSize; ++x) {
                same =
                    picture.pixels[static_cast<std::size_t>(top + y) * picture.width + left + x] ==
                    tile.pixels[static_cast<std::size_t>(y) * TileSize + x];
            }
        }
        if (same) {
            return id;
        }
    }
    return 0;
}

TileMap ReadTiles(HDC context) {
    const Bitmap& picture = *context->selected;
    // Rows come first, so the board's cell (column, row) is map[row][column]. The divisions drop
    // any strip narrower than a tile: 400 by 640 pixels give 16 rows of 10.
    TileMap map(static_cast<std::size_t>(picture.height / TileSize),
                std::vector<int>(static_cast<std::size_t>(picture.width / TileSize)));
    for (std::size_t r = 0; r < map.size(); ++r) {
        for (std::size_t c = 0; c < map[r].size(); ++c) {
            map[r][c] =
                TileAt(context, static_cast<int>(c) * TileSize, static_cast<int>(r) * TileSize);
        }
    }
    return map;
}

// A ring of wall tiles around an interior of one tile.
TileMap Ring(int columns, int rows, int inside) {
    TileMap map(static_cast<std::size_t>(rows), std::vector<int>(columns, Wall));
    // The first and last row and column are left out, so they stay wall.
    for (int r = 1; r < rows - 1; ++r) {
        for (int c = 1; c < columns - 1; ++c) {
            map[r][c] = inside;
        }
    }
    return map;
}

class GameSurfacesTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTileResources();
        // A fatal failure in SetUp keeps the test body from running, so tests can use the scene
        // and board contexts without checking them for null.
        ASSERT_TRUE(surfaces.CreateSurfaces(screen.Get(), 0));
    }
    const Bitmap& Scene() const { return *surfaces.SceneContext()->selected; }
    const Bitmap& BoardPicture() const { return *surfaces.BoardContext()->selected; }

    ContextHandle screen{CreateCompatibleDC(nullptr)};
    // Eight columns and fourteen rows of cells, counted from 1. The wall adds a tile on every
    // side, which makes the picture 10 by 16 tiles, with the walls at columns 0 and 9 and rows 0
    // and 15.
    Board board{8, 14, 7};
    // Declared after board because it is built from it and draws its later changes; members are
    // destroyed in reverse order, so the board outlives it.
    GameSurfaces surfaces{board};
};

} // namespace

TEST(GameSurfacesWithoutWindow, CreatesNothingAndFails) {
    Board board(8, 14, 7);
    GameSurfaces surfaces(board);
    EXPECT_FALSE(surfaces.CreateSurfaces(nullptr, 0));
    EXPECT_EQ(surfaces.SceneContext(), nullptr);
    EXPECT_EQ(surfaces.BoardContext(), nullptr);
    EXPECT_EQ(surfaces.PreviewContext(), nullptr);
    // No expectation follows these two calls: with no surfaces to draw on they must simply return.
    surfaces.ComposeScene(GameSurfaces::BrickVisible | GameSurfaces::ShowGrid);
    surfaces.DrawNextBrick();
}

TEST_F(GameSurfacesTest, StartsWithTheEmptyWellAndTheEmptyPreview) {
    EXPECT_EQ(ReadTiles(surfaces.BoardContext()), Ring(10, 16, Blank));
    EXPECT_EQ(surfaces.SceneContext(), surfaces.BoardContext())
        << "the board picture is the scene until a brick falls";
    EXPECT_EQ(surfaces.PreviewContext(), nullptr) << "no preview before it is first drawn";

    surfaces.MakePreview();
    const Bitmap& preview = *surfaces.PreviewContext()->selected;
    // Seven tiles of 40 pixels make 280; without the wall, five remain, which is the 200 by 200
    // square.
    ASSERT_EQ(preview.width, 280);
    ASSERT_EQ(preview.height, 280);
    EXPECT_EQ(ReadTiles(surfaces.PreviewContext()), Ring(7, 7, Blank))
        << "the interior is one white 200 x 200 square";
}

TEST_F(GameSurfacesTest, FallingBrickIsDrawnIntoTheSceneOnly) {
    board.SetPosition(4, 1);
    board.SetCurrentColours(2, 5, 7);
    surfaces.ComposeScene(GameSurfaces::BrickVisible);

    TileMap expected = Ring(10, 16, Blank);
    EXPECT_EQ(ReadTiles(surfaces.BoardContext()), expected);
    // The position is that of the brick's top cell, and the colours run downwards from it. Colour
    // n is drawn as tile 100 + n, so 2, 5, 7 at (4, 1) fill rows 1 to 3 of column 4.
    expected[1][4] = 102;
    expected[2][4] = 105;
    expected[3][4] = 107;
    EXPECT_EQ(ReadTiles(surfaces.SceneContext()), expected);
    // The same cells by pixel: column 4 begins at 4 * 40 = 160, row 1 at 40 and row 3 at 120.
    EXPECT_EQ(TileAt(surfaces.SceneContext(), 160, 40), 102);
    EXPECT_EQ(TileAt(surfaces.SceneContext(), 160, 120), 107);
}

TEST_F(GameSurfacesTest, HiddenBrickLeavesTheSceneEqualToTheBoard) {
    board.SetPosition(4, 1);
    board.SetCurrentColours(2, 5, 7);
    board.SetCell(2, 9, 6);
    // The brick has a position and colours, so only the missing BrickVisible flag keeps it out of
    // the scene.
    surfaces.ComposeScene(GameSurfaces::ShowGrid);
    EXPECT_EQ(Scene().pixels, BoardPicture().pixels);
}

TEST_F(GameSurfacesTest, SettledCellInTheBottomRightCorner) {
    board.SetCell(8, 14, 3);
    surfaces.ComposeScene(0);
    // The last cell touches both the right and the bottom wall; it begins at 8 * 40 = 320 and 14 *
    // 40 = 560.
    EXPECT_EQ(TileAt(surfaces.BoardContext(), 320, 560), 103);
    TileMap expected = Ring(10, 16, Blank);
    expected[14][8] = 103;
    EXPECT_EQ(ReadTiles(surfaces.SceneContext()), expected);
}

TEST_F(GameSurfacesTest, GridShowsOnEmptyCellsOnlyAndOnlyOnceComposed) {
    board.SetCell(1, 1, 1);
    board.SetCell(5, 10, 4);
    auto withCells = [](int inside) {
        TileMap map = Ring(10, 16, inside);
        map[1][1] = 101;
        map[10][5] = 104;
        return map;
    };
    const struct {
        std::string label;
        std::uint8_t flags;
        int emptyTile;
    } cases[] = {{"grid on", GameSurfaces::ShowGrid, Grid},
                 {"grid off", 0, Blank},
                 {"grid on again", GameSurfaces::ShowGrid, Grid}};
    // The same surfaces serve all three cases, so each change of the grid flag has to redraw the
    // empty cells in both directions and leave the two settled ones alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        surfaces.ComposeScene(c.flags);
        EXPECT_EQ(ReadTiles(surfaces.SceneContext()), withCells(c.emptyTile));
    }
    surfaces.DrawFallingBrick();
    // This is a copy of the pixels, so it still shows the earlier picture after the board changes.
    const std::vector<std::uint32_t> before = Scene().pixels;
    board.SetCell(1, 1, 0);
    EXPECT_EQ(Scene().pixels, before) << "nothing changes until the next composition";
}

TEST_F(GameSurfacesTest, NextBrickStandsInTheCentreColumnOfThePreview) {
    board.SetNextColours(4, 1, 6);
    // MakePreview is not called first: drawing the next brick has to create the preview itself.
    surfaces.DrawNextBrick();
    TileMap expected = Ring(7, 7, Blank);
    // Column 3 is the middle of columns 0 to 6, and rows 2 to 4 are the middle of the interior
    // rows 1 to 5.
    expected[2][3] = 104;
    expected[3][3] = 101;
    expected[4][3] = 106;
    EXPECT_EQ(ReadTiles(surfaces.PreviewContext()), expected);

    board.SetNextColours(7, 7, 7);
    surfaces.DrawNextBrick();
    expected[2][3] = expected[3][3] = expected[4][3] = 107;
    EXPECT_EQ(ReadTiles(surfaces.PreviewContext()), expected) << "the old brick is gone";
}

TEST_F(GameSurfacesTest, ReleasePutsBackTheFirstSelectionsAndKeepsTheBitmaps) {
    surfaces.DrawFallingBrick();
    surfaces.DrawNextBrick();
    // Both handles are taken before the release, because the accessors return null after it. The
    // bitmap can still be inspected then, as it is deleted only when surfaces is destroyed.
    HBITMAP scene = surfaces.SceneContext()->selected;
    HDC context = surfaces.SceneContext();
    surfaces.ReleaseSurfaces();
    EXPECT_EQ(surfaces.SceneContext(), nullptr);
    EXPECT_EQ(surfaces.PreviewContext(), nullptr);
    EXPECT_EQ(DeleteDC(context), FALSE) << "already deleted";
    EXPECT_EQ(scene->width, 400) << "the bitmap outlives its context";
    EXPECT_EQ(scene->selectedInto, nullptr) << "the first selection went back in";
    // A second release and a composition without contexts must both do nothing.
    surfaces.ReleaseSurfaces();
    surfaces.ComposeScene(GameSurfaces::BrickVisible);
}

// Destruction deletes every bitmap exactly once, whether or not the contexts were released.
TEST(GameSurfacesLifetime, DestructionDeletesEveryHandleOnce) {
    RegisterTileResources();
    ContextHandle screen(CreateCompatibleDC(nullptr));
    Board board(8, 14, 7);
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "after release" : "still selected");
        HBITMAP scene = nullptr;
        HBITMAP preview = nullptr;
        HDC sceneContext = nullptr;
        {
            // The inner block ends the life of surfaces, while the handles copied out of it remain
            // to be checked.
            GameSurfaces surfaces(board);
            ASSERT_TRUE(surfaces.CreateSurfaces(screen.Get(), 0));
            surfaces.DrawFallingBrick();
            surfaces.DrawNextBrick();
            // Drawing the falling brick gives the scene a context of its own; otherwise the checks
            // below would look at the board's handles.
            ASSERT_NE(surfaces.SceneContext(), surfaces.BoardContext());
            scene = surfaces.SceneContext()->selected;
            preview = surfaces.PreviewContext()->selected;
            sceneContext = surfaces.SceneContext();
            if (released) {
                surfaces.ReleaseSurfaces();
            }
        }
        // FALSE means the handle was already gone. A successful delete here would show that the
        // destructor had left it behind.
        EXPECT_EQ(DeleteObject(scene), FALSE);
        EXPECT_EQ(DeleteObject(preview), FALSE);
        EXPECT_EQ(DeleteDC(sceneContext), FALSE);
    }
}

// Each composition copies only what changed; after every step of a game's worth of changes the
// scene must hold exactly what a composition from scratch of the same Board draws.
TEST_F(GameSurfacesTest, CompositionOfTheChangesDrawsWhatAWholeCompositionDraws) {
    constexpr std::uint8_t Brick = GameSurfaces::BrickVisible;
    constexpr std::uint8_t GridOn = GameSurfaces::ShowGrid;
    // The steps build on each other, since the board and the surfaces carry their state along.
    // Three of them place brick cells off the picture, whose rows run from 0 to 15 and columns
    // from 0 to 9: at (6, -1) the top cell lies above it, at (1, 14) the bottom cell falls on row
    // 16, and at (10, 15) the whole brick is outside.
    const struct Step {
        const char* label;
        void (*change)(Board&);
        std::uint8_t flags;
    } steps[] = {
        {"brick enters", [](Board& b) { b.SetPosition(4, 1); }, Brick},
        {"brick moves left", [](Board& b) { b.SetPosition(3, 1); }, Brick},
        {"brick falls", [](Board& b) { b.SetPosition(3, 2); }, Brick | GridOn},
        {"colours cycle", [](Board& b) { b.SetCurrentColours(7, 2, 5); }, Brick | GridOn},
        {"brick above the well", [](Board& b) { b.SetPosition(6, -1); }, Brick},
        {"brick lands",
         [](Board& b) {
             // Landing settles three cells and hides the brick in the same step, so one
             // composition must both add the cells and clear the place where the brick was last
             // drawn.
             b.SetCell(8, 12, 2);
             b.SetCell(8, 13, 5);
             b.SetCell(8, 14, 7);
         },
         0},
        {"grid on with no brick", [](Board&) {}, GridOn},
        {"a run is removed", [](Board& b) { b.SetCell(8, 13, Empty); }, GridOn},
        {"next brick at the far left", [](Board& b) { b.SetPosition(1, 14); }, Brick},
        {"brick past the scene's edge", [](Board& b) { b.SetPosition(10, 15); }, Brick | GridOn},
        {"brick hidden", [](Board&) {}, GridOn},
    };
    board.SetCurrentColours(2, 5, 7);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(board);
        surfaces.ComposeScene(step.flags);
        // A new object for each step has no earlier picture to build on, so nothing left over from
        // previous steps can appear in it.
        GameSurfaces whole(board);
        ASSERT_TRUE(whole.CreateSurfaces(screen.Get(), step.flags));
        whole.ComposeScene(step.flags);
        EXPECT_EQ(Scene().pixels, whole.SceneContext()->selected->pixels);
        // The board picture is compared as well, because an error in it could be hidden in the
        // scene beneath the brick.
        EXPECT_EQ(BoardPicture().pixels, whole.BoardContext()->selected->pixels);
    }
}
