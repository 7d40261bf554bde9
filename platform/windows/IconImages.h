#pragma once

// Private to platform/: the images of an icon resource as the desktop's images.

#include "platform/resources/ResourceTable.h"

#include <QImage>

// Null for an image whose size and pixels do not agree. An icon with alpha keeps its
// transparency; any other is opaque.
QImage IconImage(const IconResource& icon, const Bitmap& image);

// The image nearest to `size` pixels wide, the larger of two as near; null for an icon without
// images.
const Bitmap* NearestIconImage(const IconResource& icon, int size);
