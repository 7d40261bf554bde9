/*
 * Paints shapes by sampling an inside test at several points of each pixel. FillRect and FillDisc
 * turn their geometry into such a test plus a bounding box; the bounded Fill counts the points
 * that hit, and Over blends the colour in by that share.
 */
#include "platform/resources/Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Per axis: 16 points a pixel, so coverage moves in steps of 1/16.
constexpr int SubSamples = 4;

double Channel(std::uint32_t pixel, int shift) {
    return static_cast<double>((pixel >> shift) & 0xFF);
}

// `colour` covering `share` of the pixel, laid over it.
std::uint32_t Over(std::uint32_t pixel, Rgb colour, double share) {
    // What still shows of the old pixel: its opacity times the uncovered part. At share 0.25 an
    // opaque pixel gives below 0.75 and alpha 1, a plain blend; a transparent one gives below 0
    // and alpha 0.25, so the new colour stays unmixed. The share must be above 0, or a transparent
    // pixel would divide by zero.
    const double below = Channel(pixel, 24) / 255 * (1 - share);
    const double alpha = share + below;
    auto mix = [&](double top, int shift) {
        return static_cast<std::uint32_t>(
            std::lround((top * share + Channel(pixel, shift) * below) / alpha));
    };
    return static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24 | mix(colour.r, 16) << 16 |
           mix(colour.g, 8) << 8 | mix(colour.b, 0);
}

} // namespace

Canvas::Canvas(int width, int height) {
    image.width = width;
    image.height = height;
    // Zero is transparent black; the casts make the product in size_t, where it cannot overflow
    // int.
    image.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

Canvas::Canvas(int width, int height, Rgb background) : Canvas(width, height) {
    FillRect(0, 0, width, height, background);
}

void Canvas::Fill(const Shape& inside, Rgb colour) {
    Fill(inside, colour,
         {0, 0, static_cast<double>(image.width), static_cast<double>(image.height)});
}

void Canvas::Fill(const Shape& inside, Rgb colour, Box bounds) {
    // The box is rounded outwards and clipped to the picture: 1.5 to 3.2 visits columns 1, 2 and
    // 3. One wholly outside leaves the loops empty.
    const int left = std::max(0, static_cast<int>(std::floor(bounds.left)));
    const int top = std::max(0, static_cast<int>(std::floor(bounds.top)));
    const int right = std::min(image.width, static_cast<int>(std::ceil(bounds.right)));
    const int bottom = std::min(image.height, static_cast<int>(std::ceil(bounds.bottom)));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < SubSamples; ++sy) {
                for (int sx = 0; sx < SubSamples; ++sx) {
                    // Points sit at the centres of a 4 by 4 grid, at offsets 0.125, 0.375, 0.625
                    // and 0.875.
                    hits += inside(x + (sx + 0.5) / SubSamples, y + (sy + 0.5) / SubSamples);
                }
            }
            if (hits != 0) {
                std::uint32_t& pixel = image.argb[(static_cast<std::size_t>(y) *
                                                   static_cast<std::size_t>(image.width)) +
                                                  static_cast<std::size_t>(x)];
                pixel = Over(pixel, colour, static_cast<double>(hits) / (SubSamples * SubSamples));
            }
        }
    }
}

void Canvas::FillRect(double left, double top, double right, double bottom, Rgb colour) {
    // Right and bottom are exclusive, so rectangles sharing an edge never both claim a point. With
    // left at 0.5, pixel 0 has 8 of 16 points inside and gets half the colour.
    Fill([=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; },
         colour, {left, top, right, bottom});
}

void Canvas::FillDisc(double cx, double cy, double radius, Rgb colour) {
    Fill([=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; }, colour,
         {cx - radius, cy - radius, cx + radius, cy + radius});
}

} // namespace pictures
