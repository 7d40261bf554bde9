#pragma once

#include "platform/drawing/GdiHandles.h"
#include "play/PlayControl.h"
#include "view/TileSet.h"

#include <array>
#include <cstdint>

class Board;

// The drawing half of the game view: the ten tiles and three off-screen pictures, each held in a
// memory context for the life of the view's window, and the painting of the well and the
// preview into them from the Board's queries. Every picture is made of whole-tile block copies.
// The scene and the preview are made when first drawn into: until a brick falls the board
// picture is the scene, and no preview is shown before the first next brick.
class GameSurfaces {
public:
    // The bits of play control's flag byte that painting reads.
    static constexpr std::uint8_t BrickVisible = PlayControl::BrickVisible;
    static constexpr std::uint8_t ShowGrid = PlayControl::ShowGrid;

    static constexpr int SceneWidth = 400;
    static constexpr int SceneHeight = 640;
    static constexpr int PreviewSize = 280;

    explicit GameSurfaces(const Board& board);
    GameSurfaces(const GameSurfaces&) = delete;
    GameSurfaces& operator=(const GameSurfaces&) = delete;
    // Deletes any context still held, then the bitmaps, each in the order preview, tiles 107 down
    // to 101, 111, 110, 121, board, scene.
    ~GameSurfaces();

    // Creates the board picture compatible with the view window's screen context, loads the
    // tiles, selects each into its own context and draws the empty well. Without a screen context
    // (the window does not exist) it creates nothing and returns false.
    bool CreateSurfaces(HDC screen, std::uint8_t flags);
    // Puts each context's first selection back and deletes the contexts; the bitmaps stay.
    void ReleaseSurfaces();

    void DrawWalls();
    // Draws each cell whose tile differs from the one drawn there last.
    void DrawCells(std::uint8_t flags);
    // Into the scene, which it makes from the board picture the first time.
    void DrawFallingBrick();
    // Brings the scene up to date with the Board, copying from the board picture only the
    // blocks that changed since the last composition (redrawn cells, where the brick was and
    // is); shows nothing by itself.
    void ComposeScene(std::uint8_t flags);
    // The part of the scene that changed since the surfaces were made or this was last asked
    // (empty while right <= left); what lies outside it is as it was when last taken.
    RECT TakeUnshownArea();
    // Into the preview, which it makes the first time.
    void DrawNextBrick();
    // Makes the preview, white inside its frame, unless it is made already.
    void MakePreview();

    // The board picture until the scene is made.
    HDC SceneContext() const {
        return contexts[SceneSlot].IsEmpty() ? BoardContext() : contexts[SceneSlot].Get();
    }
    HDC BoardContext() const { return contexts[BoardSlot].Get(); }
    // Null until the preview is made.
    HDC PreviewContext() const { return contexts[PreviewSlot].Get(); }

private:
    // The holders' indexes, in their creation order.
    static constexpr int SceneSlot = 0;
    static constexpr int BoardSlot = 1;
    static constexpr int WallSlot = 2;
    static constexpr int EmptySlot = 3;
    static constexpr int GridSlot = 4;
    static constexpr int FirstColourSlot = 5;
    static constexpr int PreviewSlot = FirstColourSlot + 7;
    static constexpr int SlotCount = PreviewSlot + 1;

    // A rectangle of the scene in pixels, empty while right <= left.
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        void Add(int x, int y, int width, int height);
        void Add(const Area& other);
    };
    // The well's blocks, walls included.
    static constexpr int WellColumns = SceneWidth / TileSize;
    static constexpr int WellRows = SceneHeight / TileSize;
    static constexpr int NoTile = -1;

    // Selects the slot's bitmap into a context of its own.
    void Select(int slot);
    // Makes the slot's bitmap at the size given, when it has none, and selects it; false once the
    // board picture is gone.
    bool MakeSurface(int slot, int width, int height);
    void MakeScene();
    void DrawPreviewFrame();
    // The context of a tile by id; null for an id that is not a tile.
    HDC TileContext(int id) const;
    void CopyTile(HDC target, int id, int x, int y) const;

    const Board& board;
    std::array<BitmapHandle, SlotCount> bitmaps;
    std::array<ContextHandle, SlotCount> contexts;
    std::array<HGDIOBJ, SlotCount> firstSelections{};
    // The tile drawn last in each block of the board picture, row by row.
    std::array<int, static_cast<std::size_t>(WellColumns) * WellRows> drawnTiles{};
    Area redrawn; // blocks of the board picture redrawn since the last composition
    Area brick;   // blocks of the scene that the falling brick covers
    Area unshown; // blocks of the scene changed since TakeUnshownArea
};
