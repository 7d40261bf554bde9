#include "shell/resources/GameIcon.h"

#include "shell/resources/Palette.h"

#include <algorithm>

namespace game_resources {

Image DrawGameIcon(int size) {
    Canvas canvas(size, size, Black);
    const double s = size;
    // A frame of one pixel on the small sizes, growing with the picture.
    const double frame = std::max(1, size / 32);
    canvas.FillRect(frame, frame, s - frame, s - frame, White);

    struct Spot {
        double x;
        double y;
        Rgb colour;
    };
    // As the five spots of a die, so the picture reads at 16 pixels too.
    const Spot spots[] = {{0.26, 0.26, Red},
                          {0.74, 0.26, Yellow},
                          {0.5, 0.5, Blue},
                          {0.26, 0.74, Green},
                          {0.74, 0.74, Magenta}};
    const double radius = s * (size <= 16 ? 0.17 : 0.155);
    for (const Spot& spot : spots) {
        PaintDisc(canvas, spot.x * s, spot.y * s, radius, spot.colour);
    }
    return canvas.Picture();
}

} // namespace game_resources
