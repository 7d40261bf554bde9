#pragma once

// Private to platform/: how the project's pixel buffers reach Qt. Includes Qt.

#include "platform/drawing/GdiObjects.h"

#include <QImage>
#include <QRect>

// Qt's RGB32 images hold 0xFFRRGGBB, while the drawing operations copy every bit of a pixel
// and leave the top byte as drawn (0 in a fresh buffer). Handing such a buffer to Qt as it is
// would reach a compositor that honours alpha as a hole, so each picture is handed over through
// these, which keep the colour bits and set the alpha to 0xFF.

// An RGB32 copy of the bitmap; a null image for a bitmap that is not well formed.
QImage OpaqueImage(const Bitmap& bitmap);

// Brings the part of `image` inside `area` (in the bitmap's pixels) up to date with the bitmap;
// `image` is remade, wholly copied, when its size is not the bitmap's.
void UpdateOpaqueImage(const Bitmap& bitmap, const QRect& area, QImage& image);
