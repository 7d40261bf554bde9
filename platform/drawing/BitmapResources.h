#pragma once

#include "platform/drawing/GdiObjects.h"
#include "platform/resources/Image.h"

#include <cstdint>
#include <functional>

// The program's bitmap resources: a table of builders by id. The programs register their
// pictures at start-up; LoadBitmapW builds a fresh bitmap that the caller deletes.

struct ModuleObject;
using HINSTANCE = ModuleObject*;

// Replaces any builder registered before under the same id.
void RegisterBitmapResource(int id, std::function<Bitmap()> builder);
// The module is ignored: both programs are one module each. Null for an unknown id or a
// builder whose bitmap is malformed.
HBITMAP LoadBitmapW(HINSTANCE instance, int id);

// A drawn picture as a bitmap. Painting and blitting copy every bit, so a picture keeps its
// alpha only where the platform reads it (icons); elsewhere the top byte is 0, as in a bitmap
// that was drawn into.
inline Bitmap ToBitmap(const pictures::Image& image, bool keepAlpha) {
    Bitmap bitmap;
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.pixels.reserve(image.argb.size());
    for (const std::uint32_t pixel : image.argb) {
        bitmap.pixels.push_back(keepAlpha ? pixel : pixel & 0x00FFFFFFu);
    }
    return bitmap;
}
