#include "view/TileSet.h"

#include "platform/drawing/BitmapResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// The symbols, one for each colour in the order of DiscFills, as tests of a pixel. A pixel is
// given by its doubled offsets from the tile's centre (u = 2x - 39, v = 2y - 39, both odd), so
// every symbol is symmetric about the centre lines and drawn in whole tile pixels. Strokes are
// six to eight pixels wide, so they survive the preview's shrinking to a third.
using SymbolTest = bool (*)(int u, int v);

constexpr std::array<SymbolTest, 7> Symbols = {
    // A cross.
    [](int u, int v) {
        return (std::abs(u) <= 7 && std::abs(v) <= 23) || (std::abs(v) <= 7 && std::abs(u) <= 23);
    },
    // A ring.
    [](int u, int v) { return u * u + v * v >= 14 * 14 && u * u + v * v <= 26 * 26; },
    // A bar across.
    [](int u, int v) { return std::abs(v) <= 7 && std::abs(u) <= 25; },
    // A triangle pointing up: two pixels wide at its top row (y = 9), 24 at its base (y = 30).
    [](int u, int v) {
        const int y = (v + 39) / 2;
        return y >= 9 && y <= 30 && std::abs(u) <= 1 + (y - 9) * 23 / 21;
    },
    // A square.
    [](int u, int v) { return std::abs(u) <= 19 && std::abs(v) <= 19; },
    // A diagonal cross.
    [](int u, int v) {
        return std::abs(std::abs(u) - std::abs(v)) <= 10 && std::abs(u) <= 25 && std::abs(v) <= 25;
    },
    // A diamond.
    [](int u, int v) { return std::abs(u) + std::abs(v) <= 28; },
};

// The relative luminance of a colour as the usual contrast rules define it: linear light,
// weighted by how bright each primary looks.
double Luminance(std::uint32_t colour) {
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((colour >> 16) & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear(colour & 0xFF);
}

// Black or white, whichever has the higher contrast ratio with the fill.
std::uint32_t InkFor(std::uint32_t fill) {
    const double l = Luminance(fill);
    const double withWhite = 1.05 / (l + 0.05);
    const double withBlack = (l + 0.05) / 0.05;
    return withBlack >= withWhite ? Black : White;
}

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

// The disc with its colour's symbol, drawn over the fill only.
Bitmap ShapedDisc(std::size_t colourIndex) {
    const std::uint32_t fill = DiscFills[colourIndex];
    const std::uint32_t ink = InkFor(fill);
    Bitmap tile = Disc(fill);
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            std::uint32_t& pixel = tile.pixels[static_cast<std::size_t>(y) * TileSize + x];
            if (pixel == fill &&
                Symbols[colourIndex](2 * x - (TileSize - 1), 2 * y - (TileSize - 1))) {
                pixel = ink;
            }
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

Bitmap BuildTile(int id, TileLook look) {
    if (id > TileColourBase && id <= TileColourBase + static_cast<int>(DiscFills.size())) {
        const auto index = static_cast<std::size_t>(id - TileColourBase - 1);
        return look == TileLook::Shapes ? ShapedDisc(index) : Disc(DiscFills[index]);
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

void RegisterTileResources(TileLook look) {
    for (int id : TileIds) {
        RegisterBitmapResource(id, [id, look] { return BuildTile(id, look); });
    }
}
