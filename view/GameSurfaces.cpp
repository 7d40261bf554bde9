/*
 * Keeps the game's pictures in memory contexts and redraws as little of them as it can. The board
 * picture holds walls and settled cells, the scene is a copy of it with the falling brick on top,
 * and the preview shows the next brick in a frame. CreateSurfaces must succeed before anything can
 * be drawn. After that, ComposeScene brings the board picture and the scene up to date and adds
 * what changed to an area that TakeUnshownArea hands over for painting. Areas are single bounding
 * rectangles, so they may take in unchanged pixels as well.
 */
#include "view/GameSurfaces.h"

#include "engine/Board.h"
#include "platform/drawing/BitmapResources.h"
#include "view/TileSet.h"

#include <algorithm>

namespace {

constexpr int PreviewTiles = GameSurfaces::PreviewSize / TileSize;
constexpr int ColourCount = 7;

} // namespace

static_assert(GameSurfaces::SceneWidth % TileSize == 0 &&
              GameSurfaces::SceneHeight % TileSize == 0);

// Grows the area to the smallest rectangle that holds both the old one and the clipped new one.
// Adding a block at x = -8 with width 24, for example, counts only 0 to 16.
void GameSurfaces::Area::Add(int x, int y, int width, int height) {
    // Only what lies in the scene can be copied; a block outside it changes nothing there.
    const int addLeft = std::max(x, 0);
    const int addTop = std::max(y, 0);
    const int addRight = std::min(x + width, SceneWidth);
    const int addBottom = std::min(y + height, SceneHeight);
    if (addRight <= addLeft || addBottom <= addTop) {
        return;
    }
    // An empty area must be replaced, not merged: its zero corner would otherwise stretch the
    // result to the scene's top left.
    if (right <= left) {
        *this = {addLeft, addTop, addRight, addBottom};
        return;
    }
    left = std::min(left, addLeft);
    top = std::min(top, addTop);
    right = std::max(right, addRight);
    bottom = std::max(bottom, addBottom);
}

// An empty other area has no width, so the overload above drops it and nothing changes.
void GameSurfaces::Area::Add(const Area& other) {
    Add(other.left, other.top, other.right - other.left, other.bottom - other.top);
}

GameSurfaces::GameSurfaces(const Board& board) : board(board) {}

// Contexts go before bitmaps, because GDI does not delete a bitmap that is still selected into a
// context.
GameSurfaces::~GameSurfaces() {
    for (int slot = SlotCount - 1; slot >= 0; --slot) {
        contexts[slot].Delete();
    }
    for (int slot = SlotCount - 1; slot >= 0; --slot) {
        bitmaps[slot].Delete();
    }
}

bool GameSurfaces::CreateSurfaces(HDC screen, std::uint8_t flags) {
    if (screen == nullptr) {
        return false;
    }
    // The old contexts must let go of their bitmaps before the lines below replace these.
    ReleaseSurfaces();
    // The scene and the preview are made when first drawn: until a brick falls the scene is the
    // board picture itself, and the preview is not shown before the first next brick.
    bitmaps[SceneSlot].Delete();
    bitmaps[BoardSlot].Attach(CreateCompatibleBitmap(screen, SceneWidth, SceneHeight));
    bitmaps[WallSlot].Attach(LoadBitmapW(nullptr, TileWall));
    bitmaps[EmptySlot].Attach(LoadBitmapW(nullptr, TileEmpty));
    bitmaps[GridSlot].Attach(LoadBitmapW(nullptr, TileGrid));
    for (int colour = 1; colour <= ColourCount; ++colour) {
        bitmaps[FirstColourSlot + colour - 1].Attach(LoadBitmapW(nullptr, TileColourBase + colour));
    }
    bitmaps[PreviewSlot].Delete();
    for (int slot = BoardSlot; slot < PreviewSlot; ++slot) {
        Select(slot);
    }

    // With no tile remembered, DrawCells finds every cell different and paints it onto the new
    // bitmap.
    drawnTiles.fill(NoTile);
    DrawWalls();
    DrawCells(flags);
    // The cells just painted need no copying into a scene, since MakeScene starts from the whole
    // board picture. For the window everything is new, so the unshown area becomes the full scene.
    redrawn = {};
    brick = {};
    unshown = {};
    unshown.Add(0, 0, SceneWidth, SceneHeight);
    return true;
}

void GameSurfaces::Select(int slot) {
    contexts[slot].Attach(CreateCompatibleDC(BoardContext()));
    firstSelections[slot] = SelectObject(contexts[slot].Get(), bitmaps[slot].Get());
}

// Fails until CreateSurfaces has made the board context, and again after ReleaseSurfaces; callers
// then find the slot's context still empty and draw nothing.
bool GameSurfaces::MakeSurface(int slot, int width, int height) {
    if (BoardContext() == nullptr) {
        return false;
    }
    if (bitmaps[slot].IsEmpty()) {
        bitmaps[slot].Attach(CreateCompatibleBitmap(BoardContext(), width, height));
    }
    Select(slot);
    return true;
}

// Copies the whole board picture once. From then on the scene differs from it just in the areas
// that ComposeScene tracks, which is why copying those is enough.
void GameSurfaces::MakeScene() {
    if (!contexts[SceneSlot].IsEmpty() || !MakeSurface(SceneSlot, SceneWidth, SceneHeight)) {
        return;
    }
    BitBlt(SceneContext(), 0, 0, SceneWidth, SceneHeight, BoardContext(), 0, 0, SRCCOPY);
}

// Does nothing when the preview exists, so a brick already drawn there survives another call.
void GameSurfaces::MakePreview() {
    if (!contexts[PreviewSlot].IsEmpty() || !MakeSurface(PreviewSlot, PreviewSize, PreviewSize)) {
        return;
    }
    PatBlt(PreviewContext(), 0, 0, PreviewSize, PreviewSize, WHITENESS);
    DrawPreviewFrame();
}

// Puts each context's first bitmap back before deleting the contexts, which leaves the surfaces'
// own bitmaps free to be deleted or selected again. The bitmaps themselves stay. Cleared
// selections make a second call harmless.
void GameSurfaces::ReleaseSurfaces() {
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!contexts[slot].IsEmpty() && firstSelections[slot] != nullptr) {
            SelectObject(contexts[slot].Get(), firstSelections[slot]);
        }
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        contexts[slot].Delete();
        firstSelections[slot] = nullptr;
    }
}

void GameSurfaces::DrawPreviewFrame() {
    const int last = (PreviewTiles - 1) * TileSize;
    for (int i = 0; i < PreviewTiles; ++i) {
        CopyTile(PreviewContext(), TileWall, i * TileSize, 0);
        CopyTile(PreviewContext(), TileWall, i * TileSize, last);
    }
    // The corners were drawn with the top and bottom rows, so the sides skip the first and last
    // tile.
    for (int i = 1; i < PreviewTiles - 1; ++i) {
        CopyTile(PreviewContext(), TileWall, 0, i * TileSize);
        CopyTile(PreviewContext(), TileWall, last, i * TileSize);
    }
}

void GameSurfaces::DrawWalls() {
    const int right = (WellColumns - 1) * TileSize;
    const int bottom = (WellRows - 1) * TileSize;
    for (int a = 0; a < WellColumns; ++a) {
        CopyTile(BoardContext(), TileWall, a * TileSize, 0);
        CopyTile(BoardContext(), TileWall, a * TileSize, bottom);
    }
    for (int i = 1; i < WellRows - 1; ++i) {
        CopyTile(BoardContext(), TileWall, 0, i * TileSize);
        CopyTile(BoardContext(), TileWall, right, i * TileSize);
    }
}

// Paints the cells whose tile differs from the one last drawn there, and records them in redrawn.
// Switching the grid therefore repaints the empty cells and leaves the coloured ones alone. Cells
// count from 1 because column 0 and row 0 of the picture are wall, so cell (3, 2) lies at pixel (3
// * TileSize, 2 * TileSize).
void GameSurfaces::DrawCells(std::uint8_t flags) {
    const int emptyTile = (flags & ShowGrid) != 0 ? TileGrid : TileEmpty;
    // A smaller Board than the picture's well leaves the rest of the picture as it was.
    const int columns = std::min(WellColumns - 2, static_cast<int>(board.GetWidth()));
    const int rows = std::min(WellRows - 2, static_cast<int>(board.GetHeight()));
    for (int c = 1; c <= columns; ++c) {
        for (int r = 1; r <= rows; ++r) {
            const std::uint8_t value = board.GetCell(c, r);
            const int tile = value == Empty ? emptyTile : TileColourBase + value;
            int& drawn = drawnTiles[(static_cast<std::size_t>(r) * WellColumns) +
                                    static_cast<std::size_t>(c)];
            if (drawn == tile) {
                continue;
            }
            drawn = tile;
            CopyTile(BoardContext(), tile, c * TileSize, r * TileSize);
            redrawn.Add(c * TileSize, r * TileSize, TileSize, TileSize);
        }
    }
}

// Draws straight onto the scene and notes the covered blocks in brick, from which the next
// ComposeScene knows what to restore from the board picture.
void GameSurfaces::DrawFallingBrick() {
    MakeScene();
    if (contexts[SceneSlot].IsEmpty()) {
        return;
    }
    const BrickPosition position = board.GetPosition();
    for (const BrickCell& cell : board.GetCurrentBrick().cells) {
        // The sums wrap like the engine's own signed 8-bit coordinates.
        const auto x = static_cast<std::int8_t>(position.column + cell.dx);
        const auto y = static_cast<std::int8_t>(position.row + cell.dy);
        CopyTile(SceneContext(), TileColourBase + cell.colour, x * TileSize, y * TileSize);
        brick.Add(x * TileSize, y * TileSize, TileSize, TileSize);
    }
}

// The order matters: cells are updated first, then the old brick is wiped by copying from the
// board picture, and the new brick is drawn last so that the copy cannot erase it.
void GameSurfaces::ComposeScene(std::uint8_t flags) {
    DrawCells(flags);
    // The scene is the board picture with the brick on it: only the redrawn blocks and those
    // the brick covered differ from it.
    Area changed = redrawn;
    changed.Add(brick);
    // Without a scene there is nothing to copy into, but the changed cells still count as unshown
    // below.
    if (!contexts[SceneSlot].IsEmpty() && changed.right > changed.left) {
        BitBlt(SceneContext(), changed.left, changed.top, changed.right - changed.left,
               changed.bottom - changed.top, BoardContext(), changed.left, changed.top, SRCCOPY);
    }
    redrawn = {};
    brick = {};
    if ((flags & BrickVisible) != 0) {
        DrawFallingBrick();
    }
    // Both places must be painted: when a brick moves one column, changed covers where it was and
    // brick where it is now.
    unshown.Add(changed);
    unshown.Add(brick);
}

// Hands over what has gathered since the last call and forgets it, so the caller must paint the
// area or it stays stale. With no changes the rectangle is all zeros.
RECT GameSurfaces::TakeUnshownArea() {
    const RECT area{unshown.left, unshown.top, unshown.right, unshown.bottom};
    unshown = {};
    return area;
}

void GameSurfaces::DrawNextBrick() {
    MakePreview();
    if (PreviewContext() == nullptr) {
        return;
    }
    const int interior = PreviewSize - 2 * TileSize;
    // Clears the inside alone, so the frame from MakePreview stays and need not be redrawn.
    PatBlt(PreviewContext(), TileSize, TileSize, interior, interior, WHITENESS);
    for (const BrickCell& cell : board.GetNextBrick().cells) {
        // The offsets place the brick's origin, dx = 0 and dy = 0, at tile column 3 and row 2 of
        // the preview, counted with the frame.
        CopyTile(PreviewContext(), TileColourBase + cell.colour, TileSize * (cell.dx + 3),
                 TileSize * (cell.dy + 2));
    }
}

HDC GameSurfaces::TileContext(int id) const {
    switch (id) {
    case TileWall:
        return contexts[WallSlot].Get();
    case TileEmpty:
        return contexts[EmptySlot].Get();
    case TileGrid:
        return contexts[GridSlot].Get();
    default:
        // Colours start at 1, so TileColourBase + 1 maps to FirstColourSlot, the same shift with
        // which CreateSurfaces loads them. An id outside the range gives null.
        if (id > TileColourBase && id <= TileColourBase + ColourCount) {
            return contexts[FirstColourSlot + id - TileColourBase - 1].Get();
        }
        return nullptr;
    }
}

void GameSurfaces::CopyTile(HDC target, int id, int x, int y) const {
    BitBlt(target, x, y, TileSize, TileSize, TileContext(id), 0, 0, SRCCOPY);
}
