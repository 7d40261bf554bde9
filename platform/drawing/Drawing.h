#pragma once

#include "platform/Types.h"
#include "platform/drawing/GdiObjects.h"

// Drawing operations on the project's own pixel buffers. Every operation clips to both the
// destination and the source bitmap: whatever its arguments (null handles, negative or huge
// sizes), nothing outside a bitmap is read or written. Pixels whose source lies outside the
// source bitmap are left as they were.

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// The reference context only fixes the pixel format, and there is one: it may be null. The new
// bitmap is black. Returns null for sizes that are not positive or too large to hold.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// A memory context with its stock 1 x 1 bitmap selected.
HDC CreateCompatibleDC(HDC reference);
// Puts a bitmap into a memory context and yields the previous one; null (and nothing changed)
// when the context is not a memory context or the bitmap is unknown or selected elsewhere.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL DeleteDC(HDC context);
// Refuses (FALSE) a bitmap that is still selected into a context, and any unknown handle, so
// deleting twice deletes once.
BOOL DeleteObject(HGDIOBJ object);

// Returns the previous mode, or 0 (and nothing changed) for a mode other than the two below.
int SetStretchBltMode(HDC context, int mode);

// Coordinates are logical; a window's context maps its destination through its scale so that
// the result lands on device pixels.
BOOL PatBlt(HDC context, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
// COLORONCOLOR keeps the nearest source row and column (index = dest * sourceSize / destSize)
// and drops or repeats the rest. BLACKONWHITE enlarges the same way, but when shrinking ANDs
// every dropped source pixel into the kept one, so dark outlines survive. Sizes that are not
// positive draw nothing.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
