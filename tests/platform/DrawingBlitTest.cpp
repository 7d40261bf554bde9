/*
 * Checks PatBlt, BitBlt and StretchBlt on small in-memory surfaces, comparing whole pictures and
 * not just samples. Sources are mostly filled by Origin, which gives each pixel a value naming its
 * own position, so a wrong pixel shows where it was taken from. Destinations start as Untouched,
 * which reveals both stray writes and missing ones. The tests go from clipping and refusals to the
 * two stretch modes and scaled window contexts. The last two apply the stretch rule pixel by pixel
 * to many sizes, then throw random and extreme arguments at all three calls.
 */
#include "tests/platform/DrawingSurface.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Untouched = 0x00ABCDEF;

// Compares a whole surface with a picture given pixel by pixel, reporting the first few faults.
void ExpectPicture(const DrawingSurface& surface,
                   const std::function<std::uint32_t(int, int)>& expected) {
    const Bitmap& bitmap = *surface.bitmap.Get();
    // Both loops test the count, so a picture that is wrong throughout stops after five reports.
    int faults = 0;
    for (int y = 0; y < bitmap.height && faults < 5; ++y) {
        for (int x = 0; x < bitmap.width && faults < 5; ++x) {
            if (surface.At(x, y) != expected(x, y)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << surface.At(x, y) << ", expected " << expected(x, y);
                ++faults;
            }
        }
    }
}

} // namespace

TEST(PatBlt, WhitensTheRectangleClippedToTheBitmap) {
    DrawingSurface surface(6, 4, [](int, int) { return Untouched; });
    // Columns 4 to 13 and rows -1 to 1 are asked for; the 6 x 4 bitmap leaves columns 4 and 5 of
    // rows 0 and 1.
    EXPECT_EQ(PatBlt(surface.Dc(), 4, -1, 10, 3, WHITENESS), TRUE);
    ExpectPicture(surface, [](int x, int y) { return x >= 4 && y < 2 ? White : Untouched; });
    // An operation that needs a source, a negative width and a null context are each refused. The
    // picture is compared again afterwards to show that a refused call draws nothing.
    EXPECT_EQ(PatBlt(surface.Dc(), 0, 0, 6, 4, SRCCOPY), FALSE);
    EXPECT_EQ(PatBlt(surface.Dc(), 0, 0, -6, 4, WHITENESS), FALSE);
    EXPECT_EQ(PatBlt(nullptr, 0, 0, 6, 4, WHITENESS), FALSE);
    ExpectPicture(surface, [](int x, int y) { return x >= 4 && y < 2 ? White : Untouched; });
}

// The source is 4 x 4 pixels that name their origin; the destination is 8 x 8.
TEST(BitBlt, CopiesTheBlockClippedByBothBitmaps) {
    struct Case {
        std::string label;
        int x, y, width, height, sourceX, sourceY;
        // The source pixel expected at a destination pixel, or none where it stays untouched.
        std::function<std::optional<std::pair<int, int>>(int, int)> origin;
    };
    auto inside = [](int x, int y, int left, int top, int right, int bottom) {
        // Right and bottom are exclusive, so 2, 3, 6, 7 holds the 4 x 4 pixels from (2, 3) to (5,
        // 6).
        return x >= left && x < right && y >= top && y < bottom;
    };
    const Case cases[] = {
        {"whole block", 2, 3, 4, 4, 0, 0,
         [&](int x, int y) -> std::optional<std::pair<int, int>> {
             if (inside(x, y, 2, 3, 6, 7)) {
                 return std::pair{x - 2, y - 3};
             }
             return std::nullopt;
         }},
        {"hanging off the top left", -2, -3, 4, 4, 0, 0,
         [&](int x, int y) -> std::optional<std::pair<int, int>> {
             // Two columns and three rows are cut off, and the source start moves along with them:
             // destination (0, 0) shows source (2, 3).
             if (inside(x, y, 0, 0, 2, 1)) {
                 return std::pair{x + 2, y + 3};
             }
             return std::nullopt;
         }},
        {"hanging off the bottom right", 6, 7, 4, 4, 0, 0,
         [&](int x, int y) -> std::optional<std::pair<int, int>> {
             if (inside(x, y, 6, 7, 8, 8)) {
                 return std::pair{x - 6, y - 7};
             }
             return std::nullopt;
         }},
        {"source rectangle beyond the source", 0, 0, 8, 8, 1, -2,
         [&](int x, int y) -> std::optional<std::pair<int, int>> {
             // Source column x + 1 must stay below 4, which leaves x from 0 to 2. Source row y - 2
             // must lie in 0 to 3, which leaves y from 2 to 5.
             if (inside(x, y, 0, 2, 3, 6)) {
                 return std::pair{x + 1, y - 2};
             }
             return std::nullopt;
         }},
        {"huge rectangle", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0,
         [](int, int) { return std::optional<std::pair<int, int>>{}; }},
        {"huge source offset", 0, 0, 8, 8, INT_MAX, INT_MIN,
         [](int, int) { return std::optional<std::pair<int, int>>{}; }},
    };
    DrawingSurface source(4, 4, Origin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DrawingSurface dest(8, 8, [](int, int) { return Untouched; });
        // The result is TRUE even where clipping leaves nothing to copy, as in both huge cases. In
        // the last one, adding a destination position to the source offset would overflow an int.
        EXPECT_EQ(BitBlt(dest.Dc(), c.x, c.y, c.width, c.height, source.Dc(), c.sourceX, c.sourceY,
                         SRCCOPY),
                  TRUE);
        ExpectPicture(dest, [&](int x, int y) {
            const auto from = c.origin(x, y);
            return from ? Origin(from->first, from->second) : Untouched;
        });
    }
}

// A zero size is refused just like a negative one, unlike a valid block that is clipped away
// entirely, which counts as success.
TEST(BitBlt, RefusesWhatItCannotCopy) {
    DrawingSurface source(4, 4, Origin);
    DrawingSurface dest(4, 4, [](int, int) { return Untouched; });
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, WHITENESS), FALSE);
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, -4, 4, source.Dc(), 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 4, 0, source.Dc(), 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(BitBlt(nullptr, 0, 0, 4, 4, source.Dc(), 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), FALSE);
    ExpectPicture(dest, [](int, int) { return Untouched; });
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsBeforeItWrites) {
    // Both directions are needed, since a simple loop from the top left gets one of them right by
    // luck. With shift 2 it would overwrite (2, 2) before reading it for (4, 4), which would then
    // show the pixel of (0, 0).
    for (int shift : {-2, 2}) {
        SCOPED_TRACE(shift);
        DrawingSurface surface(6, 6, Origin);
        BitBlt(surface.Dc(), shift, shift, 6, 6, surface.Dc(), 0, 0, SRCCOPY);
        ExpectPicture(surface, [&](int x, int y) {
            const int fromX = x - shift;
            const int fromY = y - shift;
            const bool copied = fromX >= 0 && fromX < 6 && fromY >= 0 && fromY < 6;
            return copied ? Origin(fromX, fromY) : Origin(x, y);
        });
    }
}

// The scene-sized source, shown at the sizes a view window takes.
TEST(StretchBlt, ColourOnColourDropsOrRepeatsWholeRowsAndColumns) {
    // The functions column and row give the scene index expected at a view index, each axis on its
    // own.
    const struct {
        int width;
        int height;
        std::function<int(int)> column;
        std::function<int(int)> row;
    } cases[] = {
        {400, 640, [](int x) { return x; }, [](int y) { return y; }},
        {200, 320, [](int x) { return 2 * x; }, [](int y) { return 2 * y; }},
        {800, 640, [](int x) { return x / 2; }, [](int y) { return y; }},
        {400, 620, [](int x) { return x; }, [](int y) { return y * 640 / 620; }},
    };
    // One scene serves every case, as it is only read.
    DrawingSurface scene(400, 640, Origin);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        DrawingSurface view(c.width, c.height, [](int, int) { return Untouched; });
        SetStretchBltMode(view.Dc(), COLORONCOLOR);
        EXPECT_EQ(
            StretchBlt(view.Dc(), 0, 0, c.width, c.height, scene.Dc(), 0, 0, 400, 640, SRCCOPY),
            TRUE);
        ExpectPicture(view, [&](int x, int y) { return Origin(c.column(x), c.row(y)); });
    }
}

TEST(StretchBlt, ShrinkingToSixHundredTwentyRowsDropsTwentyEvenlySpreadRows) {
    DrawingSurface scene(400, 640, Origin);
    DrawingSurface view(400, 620);
    SetStretchBltMode(view.Dc(), COLORONCOLOR);
    StretchBlt(view.Dc(), 0, 0, 400, 620, scene.Dc(), 0, 0, 400, 640, SRCCOPY);
    // Starting at -1 makes a first row of 0 count as nothing dropped.
    int previous = -1;
    int dropped = 0;
    for (int y = 0; y < 620; ++y) {
        // The low twelve bits of an Origin value hold the row, which is enough for rows up to 639.
        // One column will do, because a row is kept or dropped as a whole.
        const int row = static_cast<int>(view.At(0, y) & 0xFFF);
        ASSERT_GT(row, previous) << "rows keep their order and none repeats";
        ASSERT_LE(row - previous, 2) << "never two neighbouring rows dropped";
        // Row 30 of the view shows scene row 30 and row 31 shows 31 * 640 / 620 = 32, so scene row
        // 31 is dropped and the step there is 2.
        dropped += row - previous - 1;
        previous = row;
    }
    // The last view row shows scene row 638, so row 639 is dropped after the loop's final step. It
    // is added here to the 19 counted inside.
    EXPECT_EQ(dropped + (639 - previous), 20);
}

TEST(StretchBlt, BlackOnWhiteKeepsThinDarkLinesWhenShrinking) {
    // Seven 40-pixel tiles across, each crossed by one-pixel black lines at its centre.
    auto onLine = [](int v) { return v % 40 == 20; };
    DrawingSurface picture(280, 280,
                           [&](int x, int y) { return onLine(x) || onLine(y) ? Black : White; });
    DrawingSurface shrunk(86, 86);
    // The mode is not set for this surface, so the test relies on the default being the one that
    // combines pixels.
    ASSERT_EQ(shrunk.Dc()->stretchMode, BLACKONWHITE) << "a new context's mode";
    StretchBlt(shrunk.Dc(), 0, 0, 86, 86, picture.Dc(), 0, 0, 280, 280, SRCCOPY);

    // A destination column or row is dark exactly when one of its source pixels lies on a line.
    auto covers = [&](int d) {
        // Each range ends where the next one starts, so no source pixel is skipped or used twice.
        // Index 6 covers 19 to 21 and is dark because of the line at 20.
        for (int s = d * 280 / 86; s < (d + 1) * 280 / 86; ++s) {
            if (onLine(s)) {
                return true;
            }
        }
        return false;
    };
    int darkColumns = 0;
    for (int d = 0; d < 86; ++d) {
        darkColumns += covers(d) ? 1 : 0;
    }
    // Seven lines, each falling into exactly one range and no two into the same, since they lie 40
    // pixels apart and a range spans at most four.
    EXPECT_EQ(darkColumns, 7);
    ExpectPicture(shrunk, [&](int x, int y) { return covers(x) || covers(y) ? Black : White; });

    DrawingSurface nearest(86, 86);
    SetStretchBltMode(nearest.Dc(), COLORONCOLOR);
    StretchBlt(nearest.Dc(), 0, 0, 86, 86, picture.Dc(), 0, 0, 280, 280, SRCCOPY);
    int keptLines = 0;
    for (int x = 0; x < 86; ++x) {
        // Row 0 lies on no horizontal line, so black here can only come from a vertical one. The
        // line at 20 is among those lost: index 6 takes column 19 and index 7 takes column 22.
        keptLines += nearest.At(x, 0) == Black ? 1 : 0;
    }
    EXPECT_LT(keptLines, 7) << "dropping alone loses some lines";
}

TEST(StretchBlt, BlackOnWhiteAndsColoursAndRepeatsWhenEnlarging) {
    DrawingSurface source(2, 1, [](int x, int) { return x == 0 ? 0xFF0000u : 0xFFFF00u; });
    DrawingSurface one(1, 1);
    StretchBlt(one.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    // The AND of 0xFF0000 and 0xFFFF00 keeps only the bits both share, which is 0xFF0000.
    EXPECT_EQ(one.At(0, 0), 0xFF0000u);

    DrawingSurface wide(4, 3);
    StretchBlt(wide.Dc(), 0, 0, 4, 3, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    // Neither axis shrinks, so nothing is combined: each source column fills two columns and the
    // single row fills all three.
    ExpectPicture(wide, [](int x, int) { return x < 2 ? 0xFF0000u : 0xFFFF00u; });
}

TEST(StretchBlt, SourceBeyondTheSourceBitmapLeavesThosePixelsAlone) {
    DrawingSurface source(4, 4, Origin);
    // Source and destination rectangles are the same size, so both modes must give the same
    // picture.
    for (int mode : {COLORONCOLOR, BLACKONWHITE}) {
        SCOPED_TRACE(mode);
        DrawingSurface dest(4, 4, [](int, int) { return Untouched; });
        SetStretchBltMode(dest.Dc(), mode);
        // Destination column x reads source column x - 2 and row y reads row y + 2, so only
        // columns 2 and 3 of rows 0 and 1 have a source pixel.
        StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), -2, 2, 4, 4, SRCCOPY);
        ExpectPicture(
            dest, [](int x, int y) { return x >= 2 && y < 2 ? Origin(x - 2, y + 2) : Untouched; });
    }
}

// A window's context holds the backing image in device pixels; at scale 2 every logical pixel
// is two by two device pixels, and a picture stretched to the logical size lands pixel for pixel.
TEST(StretchBlt, WindowContextMapsThroughItsScaleOntoDevicePixels) {
    DrawingSurface scene(400, 640, Origin);
    Bitmap backing;
    backing.width = 400;
    backing.height = 640;
    backing.pixels.assign(std::size_t{400} * 640, Untouched);
    DeviceContext window;
    // The context only points at the backing image, which therefore has to outlive it.
    window.selected = &backing;
    window.scale = 2.0;
    SetStretchBltMode(&window, COLORONCOLOR);

    // 200 x 320 logical pixels at scale 2 are 400 x 640 device pixels, the scene's own size, so
    // every pixel must arrive unchanged.
    StretchBlt(&window, 0, 0, 200, 320, scene.Dc(), 0, 0, 400, 640, SRCCOPY);
    EXPECT_EQ(backing.pixels, scene.bitmap.Get()->pixels) << "crisp: no second scaling";

    BitBlt(&window, 10, 20, 2, 2, scene.Dc(), 5, 6, SRCCOPY);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Logical (10, 20) is device (20, 40), and the 2 x 2 block becomes 4 x 4 there, each
            // source pixel filling two by two.
            EXPECT_EQ(backing.pixels[(40 + y) * 400 + 20 + x], Origin(5 + x / 2, 6 + y / 2));
        }
    }
    // Logical (199, 319) is device (398, 638). Of the enlarged rectangle only the last two columns
    // and rows lie inside the image, so (397, 637) keeps the stretched picture.
    PatBlt(&window, 199, 319, 5, 5, WHITENESS);
    EXPECT_EQ(backing.pixels[638 * 400 + 398], White);
    EXPECT_EQ(backing.pixels[637 * 400 + 397], Origin(397, 637));
}

TEST(StretchBlt, RefusesNonPositiveSizesAndOtherOperations) {
    DrawingSurface source(4, 4, Origin);
    DrawingSurface dest(4, 4, [](int, int) { return Untouched; });
    // A negative size is refused and not taken as a request to mirror. Starting at 4 with width
    // -4, a mirrored rectangle would lie fully inside the bitmap, so clipping cannot be what stops
    // it.
    EXPECT_EQ(StretchBlt(dest.Dc(), 4, 0, -4, 4, source.Dc(), 0, 0, 4, 4, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 4, 0, -4, 4, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 0, 4, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 4, 4, WHITENESS), FALSE);
    EXPECT_EQ(StretchBlt(dest.Dc(), 0, 0, 4, 4, nullptr, 0, 0, 4, 4, SRCCOPY), FALSE);
    ExpectPicture(dest, [](int, int) { return Untouched; });
}

// The stretch against its rule applied pixel by pixel, for the sizes the programs use and for
// odd ones: each kept destination pixel is the source pixel at index = dest * sourceSize /
// destSize, or in BLACKONWHITE, along an axis that shrinks, the AND of every source pixel from
// that index up to the next pixel's; pixels whose source lies outside are left alone.
TEST(StretchBlt, EveryModeAndSizeFollowsThePixelRule) {
    // The size of the destination bitmap, then the rectangle drawn in it, then the source
    // rectangle, which may reach beyond the 400 x 640 source.
    struct Case {
        int destWidth, destHeight;
        int x, y, width, height;
        int sourceX, sourceY, sourceWidth, sourceHeight;
    };
    // Some cases grow along one axis and shrink along the other. In the one from 37 x 29 to 41 x
    // 13, destination (0, 3) is index 7 across, giving column -5 + 7 * 37 / 41 = 1, and index 0
    // down, giving rows 2 and 3. BLACKONWHITE combines those two pixels; COLORONCOLOR takes row 2
    // alone.
    const Case cases[] = {
        {400, 620, 0, 0, 400, 620, 0, 0, 400, 640},
        {800, 1240, 0, 0, 800, 1240, 0, 0, 400, 640},
        {1200, 1860, 0, 0, 1200, 1860, 0, 0, 400, 640},
        // Large enough to be written past the cache, from rows that start at any alignment.
        {1303, 1901, 37, 11, 1197, 1873, 1, 2, 399, 624},
        {1303, 1901, 0, 0, 1250, 1900, 0, 0, 400, 640},
        {86, 86, 0, 0, 86, 86, 0, 0, 280, 280},
        {174, 174, 0, 0, 174, 174, 0, 0, 280, 280},
        {30, 20, -7, 3, 41, 13, -5, 2, 37, 29},
        {50, 40, 3, -4, 45, 47, 9, -3, 23, 31},
        {64, 9, 0, 0, 64, 9, 0, 0, 7, 130},
        {9, 64, 1, 1, 7, 60, 2, 0, 130, 7},
        {20, 20, 0, 0, 3, 2, 0, 0, 61, 59},
        {40, 40, 5, 5, 30, 30, 30, 30, 40, 40},
        {50, 50, 0, 0, 50, 50, 0, 0, 280, 280},
        {37, 37, 0, 0, 37, 37, 0, 0, 280, 280},
    };
    // A fixed seed gives the same numbers in every run, so a failure can be repeated. The values
    // fill all 32 bits, so the comparison covers the top byte too.
    std::mt19937 random(7);
    DrawingSurface source(400, 640, [&](int, int) { return static_cast<std::uint32_t>(random()); });
    auto sourceAt = [&](int x, int y) { return source.At(x, y); };
    for (const Case& c : cases) {
        for (int mode : {COLORONCOLOR, BLACKONWHITE}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << " from " << c.sourceWidth << " x "
                         << c.sourceHeight << (mode == BLACKONWHITE ? " and" : " nearest"));
            DrawingSurface dest(c.destWidth, c.destHeight, [](int, int) { return Untouched; });
            SetStretchBltMode(dest.Dc(), mode);
            StretchBlt(dest.Dc(), c.x, c.y, c.width, c.height, source.Dc(), c.sourceX, c.sourceY,
                       c.sourceWidth, c.sourceHeight, SRCCOPY);
            // The source indexes [first, last) of destination index i along one axis.
            auto span = [mode](int i, int destSize, int sourceStart, int sourceSize, int limit) {
                // The start is added after the division, so a negative start shifts the picture
                // without changing how indexes round.
                const std::int64_t first = sourceStart + std::int64_t{i} * sourceSize / destSize;
                const bool combine = mode == BLACKONWHITE && sourceSize > destSize;
                const std::int64_t last =
                    combine ? sourceStart + std::int64_t{i + 1} * sourceSize / destSize : first + 1;
                // Cut to the bitmap. A span wholly outside ends up empty, with first not below
                // last, while one partly outside keeps its inner pixels.
                return std::pair{std::max<std::int64_t>(first, 0),
                                 std::min<std::int64_t>(last, limit)};
            };
            ExpectPicture(dest, [&](int x, int y) -> std::uint32_t {
                // Also keeps the index passed to span from being negative, where integer division
                // would round towards zero instead of down.
                if (x < c.x || x >= c.x + c.width || y < c.y || y >= c.y + c.height) {
                    return Untouched;
                }
                const auto [x0, x1] = span(x - c.x, c.width, c.sourceX, c.sourceWidth, 400);
                const auto [y0, y1] = span(y - c.y, c.height, c.sourceY, c.sourceHeight, 640);
                if (x0 >= x1 || y0 >= y1) {
                    return Untouched;
                }
                // All bits set is the neutral start for AND, so a span of a single pixel yields
                // that pixel itself.
                std::uint32_t value = 0xFFFFFFFF;
                for (auto sy = y0; sy < y1; ++sy) {
                    for (auto sx = x0; sx < x1; ++sx) {
                        value &= sourceAt(static_cast<int>(sx), static_cast<int>(sy));
                    }
                }
                return value;
            });
        }
    }
}

// Arbitrary arguments, extreme ones included, never reach outside a bitmap: the sanitizer build
// turns any such access into a failure.
TEST(DrawingClipping, NoArgumentsReachOutsideABitmap) {
    std::mt19937 random(20240601);
    const int extremes[] = {INT_MIN, INT_MIN + 1, -65536, -1, 0, 1, 3, 65536, INT_MAX - 1, INT_MAX};
    // One value in three is an extreme and the rest lie from -20 to 20, so many calls still
    // overlap these small bitmaps and do draw.
    auto pick = [&]() -> int {
        if (random() % 3 == 0) {
            return extremes[random() % std::size(extremes)];
        }
        return static_cast<int>(random() % 41) - 20;
    };
    DrawingSurface source(7, 5, Origin);
    DrawingSurface dest(9, 6, [](int, int) { return Untouched; });
    Bitmap backing;
    backing.width = 13;
    backing.height = 11;
    backing.pixels.assign(std::size_t{13} * 11, Untouched);
    DeviceContext window;
    window.selected = &backing;
    // A fractional scale makes logical edges fall between device pixels, which brings rounding
    // into the clipping.
    window.scale = 1.5;
    // The source is a target as well, so copies within one bitmap are covered too.
    HDC targets[] = {dest.Dc(), &window, source.Dc()};
    for (int i = 0; i < 20000; ++i) {
        HDC target = targets[random() % 3];
        SetStretchBltMode(target, random() % 2 == 0 ? COLORONCOLOR : BLACKONWHITE);
        const int x = pick();
        const int y = pick();
        const int w = pick();
        const int h = pick();
        // Results are ignored, because a refused call is as acceptable here as one that draws.
        switch (random() % 3) {
        case 0:
            PatBlt(target, x, y, w, h, WHITENESS);
            break;
        case 1:
            BitBlt(target, x, y, w, h, source.Dc(), pick(), pick(), SRCCOPY);
            break;
        default:
            StretchBlt(target, x, y, w, h, source.Dc(), pick(), pick(), pick(), pick(), SRCCOPY);
            break;
        }
    }
    EXPECT_EQ(backing.pixels.size(), 13u * 11u);
}
