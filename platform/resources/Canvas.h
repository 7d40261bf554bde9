#pragma once

#include "platform/resources/Image.h"

#include <functional>

namespace pictures {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// Paints the programs' own pictures (icons, toolbar images, About pictures) from shapes given by
// an inside test on a point, with smooth edges: each pixel takes the share of its area that lies
// inside, laid over what is there (transparent pixels included; over opaque pixels this is a
// plain blend). Coordinates are in pixels, (0, 0) the top-left corner. Standard library only.
class Canvas {
public:
    // A transparent canvas.
    Canvas(int width, int height);
    Canvas(int width, int height, Rgb background);

    using Shape = std::function<bool(double x, double y)>;
    struct Box {
        double left;
        double top;
        double right;
        double bottom;
    };
    // Only pixels that meet `bounds` are tested; without bounds, the whole canvas.
    void Fill(const Shape& inside, Rgb colour);
    void Fill(const Shape& inside, Rgb colour, Box bounds);
    void FillRect(double left, double top, double right, double bottom, Rgb colour);
    void FillDisc(double cx, double cy, double radius, Rgb colour);

    const Image& Picture() const { return image; }

private:
    Image image;
};

} // namespace pictures
