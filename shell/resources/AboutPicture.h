#pragma once

#include "platform/resources/Image.h"

namespace game_resources {

using pictures::Image;

inline constexpr int AboutPictureId = 214;
inline constexpr int AboutPictureWidth = 75;
inline constexpr int AboutPictureHeight = 72;

// Bitmap 214 of the About box: bricks of coloured discs falling into a well, opaque 24-bit
// colour (alpha 0xFF throughout).
Image DrawAboutPicture();

} // namespace game_resources
