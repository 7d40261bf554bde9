/*
 * Turns character drawings into ARGB pixels for the editor's toolbar. DrawToolbarImage picks a
 * drawing through Arts by the enum's value and maps each character with ColourOf; DrawToolbarStrip
 * draws every image that way and copies them side by side into one wide picture. The drawings are
 * constants whose row widths are checked at compile time, so the drawing loops need no length
 * checks of their own.
 */
#include "customizer/resources/ToolbarImages.h"

namespace editor_resources {

namespace {

using PixelArt = const char* const[ToolbarImageHeight];

// Each row is 16 characters; the key of the characters is in ColourOf.
// clang-format off
constexpr PixelArt NewArt = {
    "                ",
    "   ######       ",
    "   #....##      ",
    "   #....#.#     ",
    "   #....#..#    ",
    "   #....####    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #.......#    ",
    "   #########    ",
    "                ",
};

constexpr PixelArt OpenArt = {
    "                ",
    "                ",
    "  ####          ",
    " #oooo#         ",
    " #ooooo######   ",
    " #oooooooooo#   ",
    " #ooo########## ",
    " #oo#yyyyyyyyy# ",
    " #o#yyyyyyyyy#  ",
    " ##yyyyyyyyy#   ",
    " #yyyyyyyyy#    ",
    " ###########    ",
    "                ",
    "                ",
    "                ",
};

constexpr PixelArt SaveArt = {
    " ############## ",
    " #bb#......#bb# ",
    " #bb#......#bb# ",
    " #bb#......#bb# ",
    " #bb#......#bb# ",
    " #bb########bb# ",
    " #bbbbbbbbbbbb# ",
    " #bbbbbbbbbbbb# ",
    " #bbb######bbb# ",
    " #bbb#--#-#bbb# ",
    " #bbb#--#-#bbb# ",
    " #bbb#--#-#bbb# ",
    " #bbb#----#bbb# ",
    "  ############# ",
    "                ",
};

// The gaps between blades and inside the handles are spaces, so the button face shows through
// them; a '.' there would paint opaque white.
constexpr PixelArt CutArt = {
    "                ",
    "    #      #    ",
    "    #      #    ",
    "    ##    ##    ",
    "     #    #     ",
    "     ##  ##     ",
    "      ####      ",
    "       ##       ",
    "      #  #      ",
    "   rrr#  #rrr   ",
    "  r   r  r   r  ",
    "  r   r  r   r  ",
    "  r   r  r   r  ",
    "   rrr    rrr   ",
    "                ",
};

constexpr PixelArt CopyArt = {
    "######          ",
    "#....##         ",
    "#....#.#        ",
    "#....####       ",
    "#.......#       ",
    "#...######      ",
    "#...#....##     ",
    "#...#....#.#    ",
    "#...#....####   ",
    "#####.......#   ",
    "    #.......#   ",
    "    #.......#   ",
    "    #.......#   ",
    "    #.......#   ",
    "    #########   ",
};

// This drawing uses the last column, so in the strip it touches the next cell directly; only the
// blank first column of AboutArt keeps the two apart.
constexpr PixelArt PasteArt = {
    "     ####       ",
    " ####-..-####   ",
    "#wwww####wwww#  ",
    "#wwwwwwwwwwww#  ",
    "#wwwwwwwwwwww#  ",
    "#wwwww#######   ",
    "#wwwww#.....##  ",
    "#wwwww#.....#.# ",
    "#wwwww#.....####",
    "#wwwww#........#",
    "#wwwww#........#",
    "#wwwww#........#",
    "#wwwww#........#",
    " ###############",
    "                ",
};

constexpr PixelArt AboutArt = {
    "   #########    ",
    "  #.........#   ",
    " #....BBB....#  ",
    " #...BB.BB...#  ",
    " #......BB...#  ",
    " #.....BB....#  ",
    " #.....BB....#  ",
    " #...........#  ",
    " #.....BB....#  ",
    "  #.........#   ",
    "   ####..####   ",
    "      #.#       ",
    "      ##        ",
    "      #         ",
    "                ",
};

// clang-format on

constexpr const PixelArt* Arts[ToolbarImageCount] = {&NewArt,  &OpenArt,  &SaveArt, &CutArt,
                                                     &CopyArt, &PasteArt, &AboutArt};

// Counts each row up to its terminator. An array given too few rows ends in null pointers, and
// reading through one is not a constant expression, so that mistake stops the build as well.
constexpr bool RowsAreFull(const PixelArt& art) {
    for (const char* row : art) {
        int length = 0;
        while (row[length] != '\0') {
            ++length;
        }
        if (length != ToolbarImageWidth) {
            return false;
        }
    }
    return true;
}

// DrawToolbarImage reads exactly 16 characters of each row without looking for the terminator, so
// a shorter row would be read past its end. A new drawing has to be added here as well as to Arts.
static_assert(RowsAreFull(NewArt) && RowsAreFull(OpenArt) && RowsAreFull(SaveArt) &&
              RowsAreFull(CutArt) && RowsAreFull(CopyArt) && RowsAreFull(PasteArt) &&
              RowsAreFull(AboutArt));

// Transparent pixels keep the grey of a classic button face, for a reader that drops alpha.
constexpr std::uint32_t Clear = 0x00C0C0C0;

// Colours are 0xAARRGGBB. Case matters in the key: 'b' and 'B' are different blues.
std::uint32_t ColourOf(char key) {
    switch (key) {
    case '#':
        return 0xFF000000;
    case '.':
        return 0xFFFFFFFF;
    // The same grey as Clear but opaque, so it stays visible on a button face of another colour.
    case '-':
        return 0xFFC0C0C0;
    case 'o':
        return 0xFFC09020;
    case 'y':
        return 0xFFFFE060;
    case 'b':
        return 0xFF2040A0;
    case 'B':
        return 0xFF0000FF;
    case 'r':
        return 0xFFD00000;
    case 'w':
        return 0xFFA06830;
    // The space lands here, and so does any character missing from the key: a typing slip in a
    // drawing becomes a transparent pixel, not an error.
    default:
        return Clear;
    }
}

} // namespace

Image DrawToolbarImage(ToolbarImage which) {
    Image image{ToolbarImageWidth, ToolbarImageHeight, {}};
    image.argb.reserve(static_cast<std::size_t>(ToolbarImageWidth) * ToolbarImageHeight);
    // The enum's value is the index, so Arts and ToolbarImage must keep the same order; a value
    // outside the enum would index past the array.
    const PixelArt& art = *Arts[static_cast<std::size_t>(which)];
    for (const char* row : art) {
        for (int x = 0; x < ToolbarImageWidth; ++x) {
            // Appending row by row from the top puts pixel (x, y) at index y * 16 + x.
            image.argb.push_back(ColourOf(row[x]));
        }
    }
    return image;
}

Image DrawToolbarStrip() {
    constexpr int StripWidth = ToolbarImageWidth * ToolbarImageCount;
    // The strip gets its full size up front, 112 * 15 = 1680 pixels, because the loops below
    // assign by index and do not append.
    Image strip{StripWidth, ToolbarImageHeight,
                std::vector<std::uint32_t>(std::size_t{StripWidth} * ToolbarImageHeight, Clear)};
    for (int i = 0; i < ToolbarImageCount; ++i) {
        const Image image = DrawToolbarImage(static_cast<ToolbarImage>(i));
        for (int y = 0; y < ToolbarImageHeight; ++y) {
            for (int x = 0; x < ToolbarImageWidth; ++x) {
                // Rows run across the whole strip, so the stride is StripWidth and not the image's
                // width. Pixel (3, 1) of image 2 goes to 1 * 112 + 2 * 16 + 3 = 147.
                strip.argb[(static_cast<std::size_t>(y) * StripWidth) +
                           static_cast<std::size_t>((i * ToolbarImageWidth) + x)] = image.At(x, y);
            }
        }
    }
    return strip;
}

} // namespace editor_resources
