#pragma once

#include "platform/resources/Image.h"

namespace editor_resources {

using pictures::Image;

inline constexpr int EditorIconId = 128;
inline constexpr int EditorIconSizes[] = {16, 32, 48, 64, 128, 256};

// Icon 128 of the editor: a page of text with a brick of coloured discs on it, drawn for a square
// of `size` pixels, on a transparent ground.
Image DrawEditorIcon(int size);

} // namespace editor_resources
