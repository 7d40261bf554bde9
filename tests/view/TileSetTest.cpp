/*
 * Checks tiles built by BuildTile pixel by pixel against written-out colours, runs and counts. The
 * disc tests build on one another: one pins a shared, mirrored shape, the next places its left
 * outline, and the last uses the plain disc as a mask to find the symbol drawn over it. Another
 * test registers the tiles and loads them back by id, comparing them with freshly built ones.
 */
#include "view/TileSet.h"

#include "platform/drawing/BitmapResources.h"
#include "platform/drawing/GdiHandles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;

// Pixels lie row by row: in a tile 40 wide, x 3 and y 2 give index 2 * 40 + 3 = 83. There is no
// range check, so callers keep x and y inside the tile.
std::uint32_t Pixel(const Bitmap& tile, int x, int y) {
    return tile.pixels[static_cast<std::size_t>(y) * TileSize + x];
}

} // namespace

TEST(TileSet, DiscsShareOneOutlinedShapeInTheirOwnFill) {
    const struct {
        int id;
        std::uint32_t fill;
    } discs[] = {{101, 0xFF0000}, {102, 0xFFFF00}, {103, 0x0000FF}, {104, 0x00FF00},
                 {105, 0xFF00FF}, {106, 0x00FFFF}, {107, 0x8642BD}};
    const Bitmap reference = BuildTile(101);
    for (const auto& disc : discs) {
        SCOPED_TRACE(disc.id);
        const Bitmap tile = BuildTile(disc.id);
        // The size is asserted before pixels are read, since Pixel would otherwise index past the
        // end. Disc 101 comes first, so its pass covers the reference's dimensions too.
        ASSERT_EQ(tile.width, 40);
        ASSERT_EQ(tile.height, 40);
        ASSERT_EQ(tile.pixels.size(), 1600u);
        std::map<std::uint32_t, int> counts;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                ++counts[Pixel(tile, x, y)];
                // Only left and right mirror each other, x 0 against x 39; top and bottom differ
                // slightly, as rows 3 and 36 of the outline runs show.
                ASSERT_EQ(Pixel(tile, x, y), Pixel(tile, 39 - x, y)) << "mirrored at " << x;
                const bool fill = Pixel(tile, x, y) == disc.fill;
                ASSERT_EQ(fill, Pixel(reference, x, y) == 0xFF0000) << "same shape at " << x;
            }
        }
        // The three counts add up to 1600, and comparing whole maps also rules out a fourth
        // colour.
        EXPECT_EQ(counts,
                  (std::map<std::uint32_t, int>{{disc.fill, 1116}, {Black, 110}, {White, 374}}));
    }
}

// The left outline run of sample rows; the top and bottom rows are a run with no fill.
TEST(TileSet, DiscOutlineRunsLieWhereTheShapeSays) {
    const struct {
        int row;
        int first;
        int last;
    } runs[] = {{0, 18, 21},  {1, 13, 17},  {2, 11, 12}, {3, 10, 10}, {4, 8, 9},  {11, 2, 2},
                {12, 1, 1},   {16, 1, 1},   {17, 0, 0},  {22, 0, 0},  {23, 1, 1}, {28, 2, 2},
                {30, 3, 3},   {31, 4, 4},   {33, 5, 5},  {34, 6, 7},  {35, 8, 8}, {36, 9, 10},
                {37, 11, 12}, {38, 13, 17}, {39, 18, 21}};
    const Bitmap tile = BuildTile(103);
    for (const auto& run : runs) {
        SCOPED_TRACE(run.row);
        // The left half is enough, because the mirror check above covers the right. In row 4, x 0
        // to 7 is white, 8 and 9 black, and 10 to 19 fill.
        for (int x = 0; x < 20; ++x) {
            const std::uint32_t expected = x < run.first ? White : x <= run.last ? Black : 0x0000FF;
            EXPECT_EQ(Pixel(tile, x, run.row), expected) << "x = " << x;
        }
    }
}

TEST(TileSet, EmptyAndGridTiles) {
    const Bitmap empty = BuildTile(TileEmpty);
    EXPECT_EQ(empty.pixels, std::vector<std::uint32_t>(1600, White));

    const Bitmap grid = BuildTile(TileGrid);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint32_t expected = White;
            if ((x == 19 || x == 20) && y >= 13 && y <= 26) {
                // From the ends inwards, rows 13, 14, 25 and 26 are light grey, 15, 16, 23 and 24
                // darker grey, and 17 to 22 black.
                expected = y <= 14 || y >= 25 ? 0xC0C0C0 : y <= 16 || y >= 23 ? 0x808080 : Black;
            }
            ASSERT_EQ(Pixel(grid, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(TileSet, WallIsSquareRingsFromBlackThroughBlue) {
    // Indexed by distance from the edge. The colours brighten up to ring 14, and rings 15 to 19
    // then repeat 13 down to 9.
    const std::uint32_t rings[20] = {
        0x000000, 0x000000, 0x050510, 0x0A0A21, 0x0F0F31, 0x141441, 0x181852,
        0x1E1E62, 0x232372, 0x272783, 0x2D2D93, 0x3232A3, 0x3636B4, 0x3A3AC5,
        0x4B4BC9, 0x3A3AC5, 0x3636B4, 0x3232A3, 0x2D2D93, 0x272783,
    };
    const Bitmap wall = BuildTile(TileWall);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The nearest edge decides the ring: x 5, y 30 gives min(5, 30, 34, 9) = 5. The centre
            // gives 19, the last index of the table.
            const int ring = std::min({x, y, 39 - x, 39 - y});
            ASSERT_EQ(Pixel(wall, x, y), rings[ring]) << x << ", " << y;
        }
    }
}

TEST(TileSet, RegisteredTilesLoadByIdAndNothingElseIsATile) {
    for (TileLook look : {TileLook::Shapes, TileLook::Plain}) {
        // The second pass registers the same ids again, so it also requires the later look to
        // replace the earlier one.
        RegisterTileResources(look);
        for (int id : TileIds) {
            SCOPED_TRACE(id);
            BitmapHandle loaded(LoadBitmapW(nullptr, id));
            ASSERT_FALSE(loaded.IsEmpty());
            EXPECT_EQ(loaded.Get()->pixels, BuildTile(id, look).pixels);
        }
    }
    for (int id : {0, 100, 108, 109, 112, 120, 122}) {
        EXPECT_TRUE(BuildTile(id).pixels.empty()) << id;
    }
}

// With shapes, each colour's disc keeps its outline and outside, and carries a symbol of its own
// over the fill, in the ink that stands out from that fill.
TEST(TileSet, ShapedDiscsCarryOneSymbolForEachColourInAContrastingInk) {
    const struct {
        int id;
        std::uint32_t fill;
        std::uint32_t ink;
    } discs[] = {{101, 0xFF0000, Black}, {102, 0xFFFF00, Black}, {103, 0x0000FF, White},
                 {104, 0x00FF00, Black}, {105, 0xFF00FF, Black}, {106, 0x00FFFF, Black},
                 {107, 0x8642BD, White}};
    std::vector<std::vector<bool>> symbols;
    for (const auto& disc : discs) {
        SCOPED_TRACE(disc.id);
        const Bitmap plain = BuildTile(disc.id);
        const Bitmap shaped = BuildTile(disc.id, TileLook::Shapes);
        ASSERT_EQ(shaped.pixels.size(), plain.pixels.size());
        std::vector<bool> symbol(plain.pixels.size());
        int inked = 0;
        for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
            // The plain tile decides what counts as fill, because black is both the outline colour
            // and an ink; judging by the shaped tile alone would count the outline as symbol.
            if (plain.pixels[i] != disc.fill) {
                ASSERT_EQ(shaped.pixels[i], plain.pixels[i]) << "outside the fill at " << i;
                continue;
            }
            ASSERT_TRUE(shaped.pixels[i] == disc.fill || shaped.pixels[i] == disc.ink) << i;
            symbol[i] = shaped.pixels[i] == disc.ink;
            inked += symbol[i] ? 1 : 0;
        }
        EXPECT_GT(inked, 150) << "a symbol large enough to see";
        EXPECT_LT(inked, 600) << "with the fill still around it";
        // Each symbol is compared with those before it, so every pair of discs is met once.
        for (const auto& other : symbols) {
            int differing = 0;
            for (std::size_t i = 0; i < symbol.size(); ++i) {
                differing += symbol[i] != other[i] ? 1 : 0;
            }
            EXPECT_GT(differing, 100) << "a symbol of its own";
        }
        symbols.push_back(symbol);
    }
    for (int id : {TileEmpty, TileGrid, TileWall}) {
        EXPECT_EQ(BuildTile(id, TileLook::Shapes).pixels, BuildTile(id).pixels) << id;
    }
}
