#pragma once

// Private to platform/: the images of an icon resource as the desktop's images.

#include "platform/resources/ResourceTable.h"

#include <QIcon>
#include <QImage>

// Null for an image whose size and pixels do not agree. An icon with alpha keeps its
// transparency; any other is opaque.
QImage IconImage(const IconResource& icon, const Bitmap& image);

// The image nearest to `size` pixels wide, the larger of two as near; null for an icon without
// images. Only that image is drawn.
const Bitmap* NearestIconImage(const IconResource& icon, int size);

// A window's icon made of both resources' images (either may be null). The images are drawn
// when the desktop first asks the icon for a picture, not when the window is made; null when
// neither resource has an image.
QIcon WindowIcon(HICON large, HICON small);
