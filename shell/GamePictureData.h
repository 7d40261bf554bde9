#pragma once

#include "platform/resources/Image.h"

// The game's icon at the sizes its windows take and the About box's picture (size 0), made when
// the program is built; an empty image for any other id or size.
pictures::Image GamePicture(int id, int size);

// The sizes of the icon that the windows take.
inline constexpr int GameWindowIconSizes[] = {32, 16};
