#pragma once

#include "platform/Types.h"
#include "platform/drawing/GdiObjects.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DialogTemplate;

// The programs' resources by id: strings, icons and dialog templates. The programs register
// them at start-up; registering an id again replaces what it held.

void RegisterStringResource(UINT id, std::u16string text);
// Copies at most maxCount - 1 characters and a terminating 0; returns the count copied, 0 for
// an unknown id.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);

// An icon is a set of images of several sizes; the desktop picks the size it shows.
// IconAlpha::InTopByte: the images' pixels are 0xAARRGGBB, their top byte the opacity, so the
// icon's ground shows what lies behind it. Otherwise the pixels are opaque 0x00RRGGBB.
enum class IconAlpha { None, InTopByte };
struct IconResource {
    int id = 0;
    // The widths of the images, in the order they were registered.
    std::vector<int> sizes;
    IconAlpha alpha = IconAlpha::None;
    // The image of sizes[index], drawn the first time it is asked for and kept; null past the
    // end. Used from the GUI thread only.
    const Bitmap* Image(std::size_t index) const;

    // Draws the image of a given width; empty for icons registered with their images.
    std::function<Bitmap(int size)> draw;
    mutable std::vector<std::optional<Bitmap>> drawn;
};
using HICON = const IconResource*;
void RegisterIconResource(int id, std::vector<Bitmap> images, IconAlpha alpha = IconAlpha::None);
// An icon whose images are drawn only when first asked for, each at one of `sizes`.
void RegisterIconResource(int id, std::vector<int> sizes, std::function<Bitmap(int size)> draw,
                          IconAlpha alpha = IconAlpha::None);

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
using HANDLE = const void*;
// IMAGE_ICON: the icon of that id (an HICON, owned by the table), whatever size is asked for;
// null for an unknown id or another type.
HANDLE LoadImageW(HINSTANCE instance, int id, UINT type, int cx, int cy, UINT flags);
HICON LoadIconW(HINSTANCE instance, int id);

void RegisterDialogResource(int id, DialogTemplate dialog);
// Null for an unknown id. The template stays valid until the id is registered again.
const DialogTemplate* FindDialogResource(int id);
