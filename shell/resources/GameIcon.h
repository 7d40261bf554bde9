#pragma once

#include "platform/resources/Image.h"

namespace game_resources {

using pictures::Image;

inline constexpr int GameIconId = 128;
// The window takes 32 and 16; the desktop's icon theme takes all.
inline constexpr int GameIconSizes[] = {16, 32, 48, 64, 128, 256};

// Icon 128: five coloured discs on white inside a black frame, drawn for a square of `size`
// pixels (not scaled from another size), so that its edges stay sharp at every size.
Image DrawGameIcon(int size);

} // namespace game_resources
