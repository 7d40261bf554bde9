#pragma once

#include "platform/resources/Canvas.h"

namespace game_resources {

using pictures::Canvas;
using pictures::Rgb;

// The colours of the game's discs.
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Magenta{255, 0, 255};
inline constexpr Rgb Cyan{0, 255, 255};
inline constexpr Rgb Purple{134, 66, 189};
inline constexpr Rgb DiscColours[] = {Red, Yellow, Blue, Green, Magenta, Cyan, Purple};

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};

// The darker rim that sets a disc off from a light background.
inline constexpr Rgb RimOf(Rgb c) {
    return {static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5),
            static_cast<std::uint8_t>(c.b * 3 / 5)};
}

// A disc of `colour` with its rim.
inline void PaintDisc(Canvas& canvas, double cx, double cy, double radius, Rgb colour) {
    const double rim = radius > 6 ? radius / 7 : 0.8;
    canvas.FillDisc(cx, cy, radius, RimOf(colour));
    canvas.FillDisc(cx, cy, radius - rim, colour);
}

} // namespace game_resources
