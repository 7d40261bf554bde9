#pragma once

#include "platform/resources/Image.h"

namespace editor_resources {

using pictures::Image;

inline constexpr int ToolbarId = 128;
inline constexpr int ToolbarImageWidth = 16;
inline constexpr int ToolbarImageHeight = 15;
inline constexpr int ToolbarImageCount = 7;

// The toolbar's images in strip order.
enum class ToolbarImage { New, Open, Save, Cut, Copy, Paste, About };

// One 16 x 15 button image; pixels around the drawing are fully transparent.
Image DrawToolbarImage(ToolbarImage which);
// Bitmap 128: the seven images side by side, 112 x 15.
Image DrawToolbarStrip();

} // namespace editor_resources
