#pragma once

#include "platform/resources/Image.h"

// The editor's icon at the sizes its windows take, the toolbar's strip and the About box's
// picture (size 0), as drawn when the program is built; an empty image for any other id or size.
pictures::Image EditorPicture(int id, int size);

// The sizes of the icon that the windows take.
inline constexpr int EditorWindowIconSizes[] = {32, 16};
