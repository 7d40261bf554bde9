#pragma once

#include "platform/resources/Image.h"

namespace editor_resources {

using pictures::Image;

inline constexpr int EditorAboutPictureId = 101;
inline constexpr int EditorAboutPictureWidth = 75;
inline constexpr int EditorAboutPictureHeight = 72;

// Bitmap 101 of the About box: a page of text and a pencil, opaque 24-bit colour.
Image DrawEditorAboutPicture();

} // namespace editor_resources
