#include "shell/resources/AboutPicture.h"

#include "shell/resources/Palette.h"

namespace game_resources {

namespace {

constexpr Rgb Sky{228, 236, 248};
constexpr Rgb Streak{200, 212, 232};
constexpr Rgb WallBlue{40, 60, 150};
constexpr double Cell = 12;
constexpr double Left = 1.5; // the well's inside, six cells wide
constexpr double Floor = 69;

void PaintCell(Canvas& canvas, double column, double row, Rgb colour) {
    const double cx = Left + (column + 0.5) * Cell;
    const double cy = Floor - (row + 0.5) * Cell;
    PaintDisc(canvas, cx, cy, Cell / 2 - 0.6, colour);
    canvas.FillDisc(cx - 1.8, cy - 1.8, 1.3, White);
}

// A vertical brick of three cells whose lowest cell is at `row` (counted from the floor up),
// with the trail of its fall above it.
void PaintFallingBrick(Canvas& canvas, double column, double row, const Rgb (&colours)[3]) {
    const double x = Left + column * Cell;
    canvas.FillRect(x + 3, 0, x + 4, Floor - (row + 3) * Cell, Streak);
    canvas.FillRect(x + Cell - 4, 0, x + Cell - 3, Floor - (row + 3) * Cell, Streak);
    for (int i = 0; i < 3; ++i) {
        PaintCell(canvas, column, row + 2 - i, colours[i]);
    }
}

} // namespace

Image DrawAboutPicture() {
    Canvas canvas(AboutPictureWidth, AboutPictureHeight, WallBlue);
    canvas.FillRect(Left, 0, Left + 6 * Cell, Floor, Sky);

    // The settled cells, with a gap that the falling brick is heading for.
    const struct {
        int column;
        int row;
        Rgb colour;
    } settled[] = {{0, 0, Red},  {1, 0, Green}, {2, 0, Purple},  {4, 0, Yellow},
                   {5, 0, Cyan}, {0, 1, Blue},  {5, 1, Magenta}, {4, 1, Red}};
    for (const auto& cell : settled) {
        PaintCell(canvas, cell.column, cell.row, cell.colour);
    }
    PaintFallingBrick(canvas, 3, 1.4, {Yellow, Blue, Green});
    PaintFallingBrick(canvas, 1, 3.6, {Magenta, Cyan, Red});
    return canvas.Picture();
}

} // namespace game_resources
