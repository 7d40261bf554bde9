#pragma once

#include "platform/drawing/GdiObjects.h"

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
