#include "platform/drawing/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Device coordinates beyond this are refused, which keeps every index product within 64 bits.
constexpr std::int64_t MaxDeviceCoordinate = std::int64_t{1} << 31;
constexpr std::uint32_t White = 0x00FFFFFF;

struct DeviceRect {
    std::int64_t x;
    std::int64_t y;
    std::int64_t width;
    std::int64_t height;
};

// The source indexes [first, last) that one destination row or column is made of; first is -1
// when all of them lie outside the source bitmap.
struct Span {
    std::int32_t first;
    std::int32_t last;
};

Bitmap* Target(HDC context) {
    if (context == nullptr) {
        return nullptr;
    }
    if (context->prepare != nullptr) {
        const auto prepare = context->prepare;
        context->prepare = nullptr;
        prepare(*context);
    }
    if (context->selected == nullptr) {
        return nullptr;
    }
    Bitmap* bitmap = context->selected;
    const bool wellFormed = bitmap->width > 0 && bitmap->height > 0 &&
                            bitmap->pixels.size() == static_cast<std::size_t>(bitmap->width) *
                                                         static_cast<std::size_t>(bitmap->height);
    return wellFormed ? bitmap : nullptr;
}

double ScaleOf(HDC context) {
    const double scale = context->scale;
    return std::isfinite(scale) && scale > 0.0 && scale <= 64.0 ? scale : 1.0;
}

// Edges are rounded separately so that rectangles which meet in logical pixels still meet.
std::optional<DeviceRect> ToDevice(double scale, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    auto edge = [scale](std::int64_t logical) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(logical) * scale));
    };
    const std::int64_t left = edge(x);
    const std::int64_t top = edge(y);
    const std::int64_t right = edge(std::int64_t{x} + width);
    const std::int64_t bottom = edge(std::int64_t{y} + height);
    for (std::int64_t value : {left, top, right, bottom}) {
        if (value < -MaxDeviceCoordinate || value > MaxDeviceCoordinate) {
            return std::nullopt;
        }
    }
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return DeviceRect{left, top, right - left, bottom - top};
}

std::vector<Span> MapAxis(std::int64_t destStart, std::int64_t destSize, std::int64_t clipBegin,
                          std::int64_t clipEnd, std::int64_t sourceStart, std::int64_t sourceSize,
                          std::int64_t sourceLimit, bool combine) {
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(clipEnd - clipBegin));
    for (std::int64_t d = clipBegin; d < clipEnd; ++d) {
        const std::int64_t i = d - destStart;
        std::int64_t first = sourceStart + i * sourceSize / destSize;
        std::int64_t last = combine ? sourceStart + (i + 1) * sourceSize / destSize : first + 1;
        first = std::max<std::int64_t>(first, 0);
        last = std::min(last, sourceLimit);
        if (first < last) {
            spans.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)});
        } else {
            spans.push_back({-1, -1});
        }
    }
    return spans;
}

void Stretch(Bitmap& dest, DeviceRect d, const std::uint32_t* source, std::int32_t sourceWidth,
             std::int32_t sourceHeight, DeviceRect s, bool andWhenShrinking) {
    const std::int64_t x0 = std::max<std::int64_t>(d.x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(d.x + d.width, dest.width);
    const std::int64_t y0 = std::max<std::int64_t>(d.y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(d.y + d.height, dest.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool combineColumns = andWhenShrinking && s.width > d.width;
    const bool combineRows = andWhenShrinking && s.height > d.height;
    const auto columns = MapAxis(d.x, d.width, x0, x1, s.x, s.width, sourceWidth, combineColumns);
    const auto rows = MapAxis(d.y, d.height, y0, y1, s.y, s.height, sourceHeight, combineRows);
    const std::size_t count = columns.size();
    std::uint32_t* destPixels = dest.pixels.data();

    if (combineColumns || combineRows) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].first < 0) {
                continue;
            }
            std::uint32_t* out = destPixels + (y0 + static_cast<std::int64_t>(r)) * dest.width + x0;
            for (std::size_t c = 0; c < count; ++c) {
                if (columns[c].first < 0) {
                    continue;
                }
                std::uint32_t value = 0xFFFFFFFF;
                for (std::int32_t sy = rows[r].first; sy < rows[r].last; ++sy) {
                    const std::uint32_t* in = source + std::int64_t{sy} * sourceWidth;
                    for (std::int32_t sx = columns[c].first; sx < columns[c].last; ++sx) {
                        value &= in[sx];
                    }
                }
                out[c] = value;
            }
        }
        return;
    }

    const bool allColumns = std::none_of(columns.begin(), columns.end(),
                                         [](const Span& span) { return span.first < 0; });
    bool contiguous = allColumns;
    for (std::size_t c = 1; contiguous && c < count; ++c) {
        contiguous = columns[c].first == columns[0].first + static_cast<std::int32_t>(c);
    }
    std::int32_t previousSource = -1;
    const std::uint32_t* previousOut = nullptr;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int32_t sy = rows[r].first;
        if (sy < 0) {
            continue;
        }
        std::uint32_t* out = destPixels + (y0 + static_cast<std::int64_t>(r)) * dest.width + x0;
        const std::uint32_t* in = source + std::int64_t{sy} * sourceWidth;
        if (allColumns && sy == previousSource) {
            std::memcpy(out, previousOut, count * sizeof(std::uint32_t));
        } else if (contiguous) {
            std::memcpy(out, in + columns[0].first, count * sizeof(std::uint32_t));
        } else {
            for (std::size_t c = 0; c < count; ++c) {
                if (columns[c].first >= 0) {
                    out[c] = in[columns[c].first];
                }
            }
        }
        previousSource = sy;
        previousOut = out;
    }
}

// Stretches between two contexts in device pixels, through a copy when they share a bitmap.
BOOL StretchBetween(Bitmap& dest, DeviceRect d, const Bitmap& source, DeviceRect s,
                    bool andWhenShrinking) {
    if (&dest == &source) {
        const std::vector<std::uint32_t> copy = source.pixels;
        Stretch(dest, d, copy.data(), source.width, source.height, s, andWhenShrinking);
    } else {
        Stretch(dest, d, source.pixels.data(), source.width, source.height, s, andWhenShrinking);
    }
    return TRUE;
}

// A block copy between unscaled contexts: the rectangle clipped by both bitmaps, row by row.
void CopyBlock(Bitmap& dest, std::int64_t x, std::int64_t y, std::int64_t width,
               std::int64_t height, const Bitmap& source, std::int64_t sourceX,
               std::int64_t sourceY) {
    const std::int64_t offsetX = sourceX - x;
    const std::int64_t offsetY = sourceY - y;
    const std::int64_t x0 = std::max({x, std::int64_t{0}, -offsetX});
    const std::int64_t x1 = std::min({x + width, std::int64_t{dest.width}, source.width - offsetX});
    const std::int64_t y0 = std::max({y, std::int64_t{0}, -offsetY});
    const std::int64_t y1 =
        std::min({y + height, std::int64_t{dest.height}, source.height - offsetY});
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    auto copyRow = [&](std::int64_t row) {
        std::memmove(dest.pixels.data() + row * dest.width + x0,
                     source.pixels.data() + (row + offsetY) * source.width + x0 + offsetX, bytes);
    };
    // Within one bitmap, a block moving down is copied bottom up so that no row is overwritten
    // before it is read.
    if (&dest == &source && offsetY < 0) {
        for (std::int64_t row = y1 - 1; row >= y0; --row) {
            copyRow(row);
        }
    } else {
        for (std::int64_t row = y0; row < y1; ++row) {
            copyRow(row);
        }
    }
}

} // namespace

int SetStretchBltMode(HDC context, int mode) {
    if (context == nullptr || (mode != COLORONCOLOR && mode != BLACKONWHITE)) {
        return 0;
    }
    const int previous = context->stretchMode;
    context->stretchMode = mode;
    return previous;
}

BOOL PatBlt(HDC context, int x, int y, int width, int height, DWORD rop) {
    Bitmap* dest = Target(context);
    if (dest == nullptr || rop != WHITENESS) {
        return FALSE;
    }
    const auto d = ToDevice(ScaleOf(context), x, y, width, height);
    if (!d) {
        return FALSE;
    }
    const std::int64_t x0 = std::max<std::int64_t>(d->x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(d->x + d->width, dest->width);
    const std::int64_t y0 = std::max<std::int64_t>(d->y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(d->y + d->height, dest->height);
    if (x0 >= x1) {
        return TRUE;
    }
    for (std::int64_t row = y0; row < y1; ++row) {
        std::uint32_t* out = dest->pixels.data() + row * dest->width;
        std::fill(out + x0, out + x1, White);
    }
    return TRUE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    Bitmap* dest = Target(destination);
    const Bitmap* from = Target(source);
    if (dest == nullptr || from == nullptr || rop != SRCCOPY || width <= 0 || height <= 0) {
        return FALSE;
    }
    const double destScale = ScaleOf(destination);
    const double sourceScale = ScaleOf(source);
    if (destScale == 1.0 && sourceScale == 1.0) {
        CopyBlock(*dest, x, y, width, height, *from, sourceX, sourceY);
        return TRUE;
    }
    const auto d = ToDevice(destScale, x, y, width, height);
    const auto s = ToDevice(sourceScale, sourceX, sourceY, width, height);
    if (!d || !s) {
        return FALSE;
    }
    return StretchBetween(*dest, *d, *from, *s, false);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    Bitmap* dest = Target(destination);
    const Bitmap* from = Target(source);
    if (dest == nullptr || from == nullptr || rop != SRCCOPY) {
        return FALSE;
    }
    const auto d = ToDevice(ScaleOf(destination), x, y, width, height);
    const auto s = ToDevice(ScaleOf(source), sourceX, sourceY, sourceWidth, sourceHeight);
    if (!d || !s) {
        return FALSE;
    }
    return StretchBetween(*dest, *d, *from, *s, destination->stretchMode == BLACKONWHITE);
}
