/*
 * Draws the tiles as pixel arrays in memory instead of loading image files. Registration stores
 * one callback per id, and each callback goes through BuildTile, which picks a painter by id. The
 * painters start from a single-colour square and overwrite pixels through Put, taking outline,
 * fill and ring colours from the constant tables. No mutable state is kept here, so building the
 * same id again gives the same picture.
 */
#include "view/TileSet.h"

#include "platform/drawing/BitmapResources.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Nothing is masked, so each part must stay within 0 to 255 or it spills into its neighbour.
    // Rgb(134, 66, 189) gives 0x8642BD.
    return (red << 16) | (green << 8) | blue;
}

constexpr std::uint32_t Black = Rgb(0, 0, 0);
constexpr std::uint32_t White = Rgb(255, 255, 255);

// Order matters: entry 0 is the fill of tile 101 and entry 6 that of tile 107.
constexpr std::array<std::uint32_t, 7> DiscFills = {
    Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(0, 0, 255),    Rgb(0, 255, 0),
    Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(134, 66, 189),
};

// The left half of the disc's outline, row by row: the black run from first to last; the right
// half mirrors it and the fill lies between the two.
struct OutlineRun {
    int first;
    int last;
};

constexpr std::array<OutlineRun, TileSize> DiscOutline = {{
    {18, 21}, {13, 17}, {11, 12}, {10, 10}, {8, 9}, {7, 7}, {6, 6},  {5, 5},   {4, 4},   {3, 3},
    {3, 3},   {2, 2},   {1, 1},   {1, 1},   {1, 1}, {1, 1}, {1, 1},  {0, 0},   {0, 0},   {0, 0},
    {0, 0},   {0, 0},   {0, 0},   {1, 1},   {1, 1}, {1, 1}, {1, 1},  {1, 1},   {2, 2},   {3, 3},
    {3, 3},   {4, 4},   {5, 5},   {5, 5},   {6, 7}, {8, 8}, {9, 10}, {11, 12}, {13, 17}, {18, 21},
}};

// The wall's square rings by their distance from the edge, from black through blue.
constexpr std::array<std::uint32_t, TileSize / 2> WallRings = {
    Rgb(0, 0, 0),     Rgb(0, 0, 0),     Rgb(5, 5, 16),    Rgb(10, 10, 33),  Rgb(15, 15, 49),
    Rgb(20, 20, 65),  Rgb(24, 24, 82),  Rgb(30, 30, 98),  Rgb(35, 35, 114), Rgb(39, 39, 131),
    Rgb(45, 45, 147), Rgb(50, 50, 163), Rgb(54, 54, 180), Rgb(58, 58, 197), Rgb(75, 75, 201),
    Rgb(58, 58, 197), Rgb(54, 54, 180), Rgb(50, 50, 163), Rgb(45, 45, 147), Rgb(39, 39, 131),
};

Bitmap BlankTile(std::uint32_t colour) {
    Bitmap tile;
    tile.width = TileSize;
    tile.height = TileSize;
    tile.pixels.assign(std::size_t{TileSize} * TileSize, colour);
    return tile;
}

void Put(Bitmap& tile, int x, int y, std::uint32_t colour) {
    // Pixels are stored row by row with no bounds check, so x and y must be 0 to 39; (19, 13)
    // lands at index 539.
    tile.pixels[static_cast<std::size_t>(y) * TileSize + x] = colour;
}

Bitmap Disc(std::uint32_t fill) {
    Bitmap tile = BlankTile(White);
    for (int y = 0; y < TileSize; ++y) {
        const OutlineRun run = DiscOutline[y];
        for (int x = run.first; x <= run.last; ++x) {
            Put(tile, x, y, Black);
            Put(tile, TileSize - 1 - x, y, Black);
        }
        // Row 1 has the run 13 to 17, mirrored to 22 to 26, which leaves 18 to 21 for the fill. In
        // row 0 the run meets its own mirror and this loop does not execute.
        for (int x = run.last + 1; x < TileSize - 1 - run.last; ++x) {
            Put(tile, x, y, fill);
        }
    }
    return tile;
}

// White, with a two-pixel tick in the centre that darkens towards its middle.
Bitmap GridTile() {
    Bitmap tile = BlankTile(White);
    for (int y = 13; y <= 26; ++y) {
        // Rows 13 and 14 are light grey, 15 and 16 darker, 17 to 22 black, then the same in
        // reverse.
        const int fromEnd = std::min(y - 13, 26 - y);
        const std::uint32_t colour = fromEnd < 2   ? Rgb(192, 192, 192)
                                     : fromEnd < 4 ? Rgb(128, 128, 128)
                                                   : Black;
        Put(tile, 19, y, colour);
        Put(tile, 20, y, colour);
    }
    return tile;
}

Bitmap WallTile() {
    Bitmap tile = BlankTile(Black);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            // The nearest edge decides the ring: (5, 30) is 9 from the bottom but 5 from the left,
            // so ring 5. The maximum is 19, the last index of WallRings.
            const int ring = std::min({x, y, TileSize - 1 - x, TileSize - 1 - y});
            Put(tile, x, y, WallRings[ring]);
        }
    }
    return tile;
}

} // namespace

Bitmap BuildTile(int id) {
    // TileColourBase itself is excluded, which keeps the index below from reaching -1.
    if (id > TileColourBase && id <= TileColourBase + static_cast<int>(DiscFills.size())) {
        return Disc(DiscFills[id - TileColourBase - 1]);
    }
    switch (id) {
    case TileEmpty:
        return BlankTile(White);
    case TileGrid:
        return GridTile();
    case TileWall:
        return WallTile();
    default:
        return {};
    }
}

void RegisterTileResources() {
    for (int id : TileIds) {
        // The id is captured by value because the callback can outlive the loop variable.
        RegisterBitmapResource(id, [id] { return BuildTile(id); });
    }
}
