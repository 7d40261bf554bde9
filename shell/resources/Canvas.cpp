/*
 * Draws smooth-edged shapes into an opaque ARGB image. FillRect and FillDisc express their shape
 * as a point test with a bounding box, and Fill blends the colour into each pixel by the share of
 * sample points inside. Later shapes cover earlier ones, so the order of calls matters.
 */
#include "shell/resources/Canvas.h"

#include <algorithm>
#include <cmath>

namespace game_resources {

namespace {

constexpr int SubSamples = 4;

std::uint32_t Opaque(Rgb c) {
    return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Only the low byte of `from` counts, so callers shift the wanted channel down first. Blending 0
// towards 200 with share 0.25 gives 50.
std::uint8_t Mix(std::uint32_t from, std::uint8_t to, double share) {
    return static_cast<std::uint8_t>(std::lround(static_cast<double>(from & 0xFF) * (1 - share) +
                                                 static_cast<double>(to) * share));
}

} // namespace

Canvas::Canvas(int width, int height, Rgb background) {
    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      Opaque(background));
}

void Canvas::Fill(const Shape& inside, Rgb colour) {
    Fill(inside, colour,
         {0, 0, static_cast<double>(image.width), static_cast<double>(image.height)});
}

// The box only limits which pixels are tested, so it must enclose the shape or part of it is lost.
// Rounding outwards keeps partly covered pixels, and clipping to the image keeps the index in
// range.
void Canvas::Fill(const Shape& inside, Rgb colour, Box bounds) {
    const int left = std::max(0, static_cast<int>(std::floor(bounds.left)));
    const int top = std::max(0, static_cast<int>(std::floor(bounds.top)));
    const int right = std::min(image.width, static_cast<int>(std::ceil(bounds.right)));
    const int bottom = std::min(image.height, static_cast<int>(std::ceil(bounds.bottom)));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < SubSamples; ++sy) {
                for (int sx = 0; sx < SubSamples; ++sx) {
                    // Samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel each way. A left
                    // edge at 1.5 takes in two of the four columns in pixel 1: 8 hits of 16, share
                    // 0.5.
                    hits += inside(x + (sx + 0.5) / SubSamples, y + (sy + 0.5) / SubSamples);
                }
            }
            if (hits == 0) {
                continue;
            }
            const double share = static_cast<double>(hits) / (SubSamples * SubSamples);
            std::uint32_t& pixel =
                image.argb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)) +
                           static_cast<std::size_t>(x)];
            pixel = 0xFF000000u |
                    static_cast<std::uint32_t>(Mix(pixel >> 16, colour.r, share)) << 16 |
                    static_cast<std::uint32_t>(Mix(pixel >> 8, colour.g, share)) << 8 |
                    Mix(pixel, colour.b, share);
        }
    }
}

void Canvas::FillRect(double left, double top, double right, double bottom, Rgb colour) {
    // Right and bottom are excluded, so rectangles that touch share no sample point.
    Fill([=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; },
         colour, {left, top, right, bottom});
}

void Canvas::FillDisc(double cx, double cy, double radius, Rgb colour) {
    Fill([=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; }, colour,
         {cx - radius, cy - radius, cx + radius, cy + radius});
}

} // namespace game_resources
