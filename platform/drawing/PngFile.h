#pragma once

#include "platform/drawing/GdiObjects.h"

#include <string>

// Writes the bitmap as a PNG file at the UTF-8 path; false when it cannot be written.
bool SaveBitmapAsPng(const Bitmap& bitmap, const std::string& path);
