#include "customizer/resources/EditorIcon.h"

#include "platform/resources/Canvas.h"

#include <algorithm>
#include <cmath>

namespace editor_resources {

using pictures::Canvas;
using pictures::Rgb;

namespace {

constexpr Rgb Ink{0, 0, 0};
constexpr Rgb Paper{255, 255, 255};
constexpr Rgb Fold{200, 200, 200};
constexpr Rgb TextGrey{120, 120, 120};

// A page whose top-right corner is folded down by `fold`.
Canvas::Shape Page(double left, double top, double right, double bottom, double fold) {
    return [=](double x, double y) {
        return x >= left && x < right && y >= top && y < bottom && (right - x) + (y - top) >= fold;
    };
}

} // namespace

Image DrawEditorIcon(int size) {
    const double s = size;
    Canvas canvas(size, size);
    // Edges on whole pixels keep the outline sharp at every size.
    const double line = std::max(1.0, std::round(s / 32));
    const double left = std::round(s * 0.14), top = std::round(s * 0.03);
    const double right = std::round(s * 0.86), bottom = std::round(s * 0.97);
    const double fold = std::round(s * 0.25);
    const Canvas::Box whole{0, 0, s, s};
    canvas.Fill(Page(left, top, right, bottom, fold), Ink, whole);
    canvas.Fill(Page(left + line, top + line, right - line, bottom - line, fold + line * 0.41),
                Paper, whole);
    // The folded-down flap.
    canvas.Fill(
        [=](double x, double y) {
            return x >= right - fold && y < top + fold && (right - x) + (y - top) >= fold - 0.01 &&
                   x - (right - fold) <= y - top + 0.01 + line;
        },
        Ink, whole);
    canvas.Fill(
        [=](double x, double y) {
            return x >= right - fold + line && y < top + fold - line &&
                   (right - x) + (y - top) >= fold + line * 0.41 &&
                   x - (right - fold) <= y - top - line * 0.41;
        },
        Fold, whole);

    // A brick of three discs down the left and lines of text beside it.
    const Rgb discs[] = {{255, 0, 0}, {255, 255, 0}, {0, 0, 255}};
    // Small sizes drop the text and give the discs the room.
    const bool small = size < 32;
    const double radius = s * (small ? 0.13 : 0.1);
    const double rim = small ? 0.6 : line;
    const double discX = small ? (left + right) / 2 - 0.5 : left + s * 0.2;
    for (int i = 0; i < 3; ++i) {
        const double cy = s * (small ? 0.33 + 0.22 * i : 0.35 + 0.22 * i);
        canvas.FillDisc(discX, cy, radius, Ink);
        canvas.FillDisc(discX, cy, radius - rim, discs[i]);
    }
    if (!small) {
        const double textLeft = discX + radius + s * 0.08;
        for (int i = 0; i < 5; ++i) {
            const double y = std::round(s * (0.31 + 0.11 * i));
            const double end = right - s * (i % 2 == 0 ? 0.1 : 0.18);
            canvas.FillRect(textLeft, y, end, y + std::max(1.0, s / 24), TextGrey);
        }
    }
    return canvas.Picture();
}

} // namespace editor_resources
