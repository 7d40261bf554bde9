#include "customizer/resources/EditorAboutPicture.h"

#include "platform/resources/Canvas.h"

#include <cmath>

namespace editor_resources {

using pictures::Canvas;
using pictures::Rgb;

namespace {

constexpr Rgb Backdrop{222, 230, 242};
constexpr Rgb Ink{40, 40, 40};
constexpr Rgb Paper{255, 255, 255};
constexpr Rgb Fold{205, 205, 215};
constexpr Rgb TextGrey{130, 136, 150};

// A band along the segment from (x0, y0) to (x1, y1): `from` and `to` are fractions of its
// length, `halfWidth` may narrow from `widthAtFrom` to `widthAtTo` to shape a point.
Canvas::Shape Band(double x0, double y0, double x1, double y1, double from, double to,
                   double widthAtFrom, double widthAtTo) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length = std::hypot(dx, dy);
        const double along = ((x - x0) * dx + (y - y0) * dy) / (length * length);
        const double across = std::abs((x - x0) * dy - (y - y0) * dx) / length;
        if (along < from || along > to) {
            return false;
        }
        const double t = (along - from) / (to - from);
        return across <= widthAtFrom + (widthAtTo - widthAtFrom) * t;
    };
}

void PaintPencil(Canvas& canvas) {
    // From the point at the lower left to the eraser at the upper right.
    const double x0 = 30, y0 = 60, x1 = 70, y1 = 8;
    const Canvas::Box all{0, 0, 75, 72};
    auto part = [&](double from, double to, double w0, double w1, Rgb colour) {
        canvas.Fill(Band(x0, y0, x1, y1, from, to, w0, w1), colour, all);
    };
    part(0.0, 0.2, 0.2, 4.6, Ink);              // outline of the point
    part(0.06, 0.2, 1.0, 3.6, {232, 196, 150}); // sharpened wood
    part(0.0, 0.07, 0.2, 1.4, {50, 50, 60});    // graphite
    part(0.2, 0.8, 4.6, 4.6, Ink);              // outline of the body
    part(0.2, 0.8, 3.6, 3.6, {250, 200, 40});   // body
    part(0.2, 0.8, 1.0, 1.0, {225, 165, 20});   // its facet
    part(0.8, 0.88, 4.6, 4.6, Ink);
    part(0.8, 0.88, 3.6, 3.6, {190, 190, 200}); // ferrule
    part(0.88, 1.0, 4.6, 4.6, Ink);
    part(0.88, 0.99, 3.6, 3.6, {240, 130, 150}); // eraser
}

} // namespace

Image DrawEditorAboutPicture() {
    Canvas canvas(EditorAboutPictureWidth, EditorAboutPictureHeight, Backdrop);
    const double left = 8, top = 5, right = 52, bottom = 67, fold = 12;
    auto page = [=](double inset) {
        return [=](double x, double y) {
            return x >= left + inset && x < right - inset && y >= top + inset &&
                   y < bottom - inset && (right - x) + (y - top) >= fold + inset * 0.41;
        };
    };
    const Canvas::Box all{0, 0, 75, 72};
    canvas.Fill(page(0), Ink, all);
    canvas.Fill(page(1), Paper, all);
    canvas.Fill(
        [=](double x, double y) {
            return x >= right - fold && y < top + fold && (right - x) + (y - top) >= fold &&
                   x - (right - fold) <= y - top + 1;
        },
        Ink, all);
    canvas.Fill(
        [=](double x, double y) {
            return x >= right - fold + 1 && y < top + fold - 1 &&
                   (right - x) + (y - top) >= fold + 0.5 && x - (right - fold) <= y - top - 0.5;
        },
        Fold, all);

    // Lines of text: a heading in colour, then the body.
    canvas.FillRect(13, 12, 33, 15, {200, 40, 40});
    const double lineEnds[] = {46, 41, 46, 38, 44, 46, 30, 42};
    for (int i = 0; i < 8; ++i) {
        const double y = 21 + 5.5 * i;
        canvas.FillRect(13, y, lineEnds[i], y + 2, TextGrey);
    }
    PaintPencil(canvas);
    return canvas.Picture();
}

} // namespace editor_resources
