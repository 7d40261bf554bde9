#pragma once

// Private to platform/: an icon made of one small picture that is scaled by whole device pixels
// without filtering, so that at a scale of 2 every pixel of it becomes a block of 2 x 2.

#include <QIcon>
#include <QImage>

QIcon PixelIcon(const QImage& picture);
