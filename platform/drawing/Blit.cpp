#include "platform/drawing/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The device pixels of the target that drawing may change: its bitmap within the clip.
struct Writable {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
};

Writable WritableArea(const DeviceContext& context, const Bitmap& dest) {
    Writable area{0, 0, dest.width, dest.height};
    if (context.clipRight > context.clipLeft) {
        area.left = std::max<std::int64_t>(area.left, context.clipLeft);
        area.top = std::max<std::int64_t>(area.top, context.clipTop);
        area.right = std::min<std::int64_t>(area.right, context.clipRight);
        area.bottom = std::min<std::int64_t>(area.bottom, context.clipBottom);
    }
    return area;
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

// out[i] = a[i] & b[i], two pixels to a 64-bit word; out may be a.
void AndOf(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t left[2];
        std::uint64_t right[2];
        std::memcpy(left, a + i, sizeof left);
        std::memcpy(right, b + i, sizeof right);
        left[0] &= right[0];
        left[1] &= right[1];
        std::memcpy(out + i, left, sizeof left);
    }
    for (; i < count; ++i) {
        out[i] = a[i] & b[i];
    }
}

// Shrinking ANDs the source pixels [first, last) of each kept destination column and row. Each
// destination row first ANDs its source rows into a band (the pass that reads every source
// pixel once, along whole rows). Above the band lie its ANDs of 2 and of 4 neighbours, so that
// each destination pixel is the AND of two blocks, which may overlap: a span of up to 2^(k+1)
// pixels is covered by its first and its last 2^k. Longer spans are ANDed pixel by pixel.
class CombiningShrink {
public:
    CombiningShrink(const std::vector<Span>& columns, const std::vector<Span>& rows) : rows(rows) {
        const auto firstKept = std::find_if(columns.begin(), columns.end(),
                                            [](const Span& span) { return span.first >= 0; });
        if (firstKept == columns.end()) {
            return;
        }
        const auto lastKept = std::find_if(columns.rbegin(), columns.rend(),
                                           [](const Span& span) { return span.first >= 0; });
        bandStart = firstKept->first;
        bandWidth = static_cast<std::size_t>(lastKept->last - bandStart);
        reads.reserve(columns.size());
        for (const Span& span : columns) {
            if (span.first < 0) {
                reads.push_back({Skipped, 0});
                continue;
            }
            const auto offset = static_cast<std::size_t>(span.first - bandStart);
            const auto length = static_cast<std::size_t>(span.last - span.first);
            std::size_t level = 0;
            while (level < Levels - 1 && (std::size_t{2} << level) < length) {
                ++level;
            }
            const std::size_t block = std::size_t{1} << level;
            if (length > 2 * block) {
                reads.push_back({offset, length | LongSpan});
                continue;
            }
            levels = std::max(levels, level + 1);
            reads.push_back(
                {level * bandWidth + offset, level * bandWidth + offset + length - block});
        }
        band.resize(levels * bandWidth);
    }

    void Run(std::uint32_t* destPixels, std::int64_t destWidth, std::int64_t x0, std::int64_t y0,
             const std::uint32_t* source, std::int32_t sourceWidth) {
        if (bandWidth == 0) {
            return;
        }
        std::uint32_t* pixels = band.data();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].first < 0) {
                continue;
            }
            MakeBand(source + std::int64_t{rows[r].first} * sourceWidth + bandStart,
                     rows[r].last - rows[r].first, sourceWidth);
            std::uint32_t* out = destPixels + (y0 + static_cast<std::int64_t>(r)) * destWidth + x0;
            for (std::size_t c = 0; c < reads.size(); ++c) {
                const Reads& read = reads[c];
                if (read.first == Skipped) {
                    continue;
                }
                if ((read.second & LongSpan) != 0) {
                    const std::uint32_t* from = pixels + read.first;
                    const std::uint32_t* end = from + (read.second & ~LongSpan);
                    std::uint32_t value = *from;
                    while (++from < end) {
                        value &= *from;
                    }
                    out[c] = value;
                } else {
                    out[c] = pixels[read.first] & pixels[read.second];
                }
            }
        }
    }

private:
    static constexpr std::size_t Levels = 3;
    static constexpr std::size_t Skipped = ~std::size_t{0};
    static constexpr std::size_t LongSpan = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    // Where a destination pixel's value lies in the band: two block positions to AND, or (for a
    // long span) the span's offset and length with LongSpan set.
    struct Reads {
        std::size_t first;
        std::size_t second;
    };

    void MakeBand(const std::uint32_t* in, std::int32_t rowCount, std::int32_t sourceWidth) {
        std::uint32_t* pixels = band.data();
        if (rowCount == 1) {
            std::memcpy(pixels, in, bandWidth * sizeof(std::uint32_t));
        } else {
            AndOf(pixels, in, in + sourceWidth, bandWidth);
            for (std::int32_t sy = 2; sy < rowCount; ++sy) {
                AndOf(pixels, pixels, in + std::int64_t{sy} * sourceWidth, bandWidth);
            }
        }
        // Level k holds the bandWidth + 1 - 2^k blocks of 2^k pixels that fit the band.
        for (std::size_t level = 1; level < levels; ++level) {
            const std::uint32_t* below = pixels + (level - 1) * bandWidth;
            const std::size_t block = std::size_t{1} << level;
            if (bandWidth >= block) {
                AndOf(pixels + level * bandWidth, below, below + block / 2, bandWidth + 1 - block);
            }
        }
    }

    const std::vector<Span>& rows;
    std::int32_t bandStart = 0;
    std::size_t bandWidth = 0;
    std::size_t levels = 1;
    std::vector<Reads> reads;
    std::vector<std::uint32_t> band;
};

// How one destination row is made from one source row.
class RowMaker {
public:
    explicit RowMaker(const std::vector<Span>& columns) : columns(columns) {
        allColumns = std::none_of(columns.begin(), columns.end(),
                                  [](const Span& span) { return span.first < 0; });
        if (!allColumns || columns.empty()) {
            return;
        }
        // Each source column repeated the same number of times, one after the other: the plain
        // copy (1) and the scales of the desktop (2, 3) have a loop of their own.
        const std::int32_t start = columns.front().first;
        std::size_t run = 1;
        while (run < columns.size() && columns[run].first == start) {
            ++run;
        }
        bool uniform = columns.size() % run == 0;
        for (std::size_t c = 0; uniform && c < columns.size(); ++c) {
            uniform = columns[c].first == start + static_cast<std::int32_t>(c / run);
        }
        if (uniform) {
            repeat = run;
            first = start;
        }
    }

    // Whether every destination pixel of the row is written.
    bool WritesWholeRow() const { return allColumns; }
    // Whether each destination row is the source row's pixels from `first` on, as they are.
    bool CopiesWholeRows(std::size_t sourceWidth) const {
        return repeat == 1 && first == 0 && columns.size() == sourceWidth;
    }

    void Make(std::uint32_t* out, const std::uint32_t* in) const {
        const std::size_t count = columns.size();
        switch (repeat) {
        case 1:
            std::memcpy(out, in + first, count * sizeof(std::uint32_t));
            return;
        case 2:
            Repeat<2>(out, in + first, count / 2);
            return;
        case 3:
            Repeat<3>(out, in + first, count / 3);
            return;
        default:
            break;
        }
        for (std::size_t c = 0; c < count; ++c) {
            if (columns[c].first >= 0) {
                out[c] = in[columns[c].first];
            }
        }
    }

private:
    // Each of sourceCount pixels Times times over; four at a time in 16-byte stores where the
    // processor has them.
    template <std::size_t Times>
    static void Repeat(std::uint32_t* out, const std::uint32_t* in, std::size_t sourceCount) {
        std::size_t i = 0;
#if defined(__SSE2__)
        auto store = [](std::uint32_t* at, __m128i value) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
        };
        for (; i + 4 <= sourceCount; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            std::uint32_t* at = out + Times * i;
            if constexpr (Times == 2) {
                store(at, _mm_unpacklo_epi32(four, four));
                store(at + 4, _mm_unpackhi_epi32(four, four));
            } else if constexpr (Times == 3) {
                store(at, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
                store(at + 4, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
                store(at + 8, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
            }
        }
#endif
        for (; i < sourceCount; ++i) {
            for (std::size_t k = 0; k < Times; ++k) {
                out[Times * i + k] = in[i];
            }
        }
    }

    const std::vector<Span>& columns;
    bool allColumns = false;
    // 0 when the columns follow no simple pattern.
    std::size_t repeat = 0;
    std::int32_t first = 0;
};

// Targets larger than this pass what the last cache keeps for them beside the source, the rest of
// the program and the other processes, and are written with stores that go straight to memory:
// ordinary stores would first read every line of the target in, doubling the traffic. Smaller
// targets (the view at the desktop's scales 1 and 2) stay in the cache, where ordinary stores
// are faster.
constexpr std::size_t StreamedTargetBytes = std::size_t{6} << 20;

// Writes count pixels to out, bypassing the cache where the processor allows it.
void StreamPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    while (i < count && reinterpret_cast<std::uintptr_t>(out + i) % 16 != 0) {
        out[i] = in[i];
        ++i;
    }
    for (; i + 4 <= count; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), four);
    }
#endif
    std::memcpy(out + i, in + i, (count - i) * sizeof(std::uint32_t));
}

// Makes each stretched row once in a buffer that stays in the cache, then streams it to every
// destination row that repeats it. first points at the first destination row's first pixel.
void StretchStreamed(const RowMaker& maker, std::size_t width, const std::vector<Span>& rows,
                     std::uint32_t* first, std::int64_t destWidth, const std::uint32_t* source,
                     std::int32_t sourceWidth) {
    std::vector<std::uint32_t> row(width);
    std::int32_t made = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int32_t sy = rows[r].first;
        if (sy < 0) {
            continue;
        }
        if (sy != made) {
            maker.Make(row.data(), source + std::int64_t{sy} * sourceWidth);
            made = sy;
        }
        StreamPixels(first + static_cast<std::int64_t>(r) * destWidth, row.data(), width);
    }
#if defined(__SSE2__)
    // Streamed stores are ordered with later ones only after a fence.
    _mm_sfence();
#endif
}

// Rows as wide as both bitmaps lie one after the other in each of them: each run of rows that
// follow one another in the source too is one copy.
void CopyRowRuns(const std::vector<Span>& rows, std::uint32_t* out, const std::uint32_t* source,
                 std::size_t rowBytes) {
    std::size_t r = 0;
    while (r < rows.size()) {
        const std::int32_t sy = rows[r].first;
        std::size_t end = r + 1;
        if (sy < 0) {
            r = end;
            continue;
        }
        while (end < rows.size() && rows[end].first == sy + static_cast<std::int32_t>(end - r)) {
            ++end;
        }
        std::memcpy(reinterpret_cast<unsigned char*>(out) + r * rowBytes,
                    reinterpret_cast<const unsigned char*>(source) +
                        static_cast<std::size_t>(sy) * rowBytes,
                    (end - r) * rowBytes);
        r = end;
    }
}

void Stretch(Bitmap& dest, const Writable& area, DeviceRect d, const std::uint32_t* source,
             std::int32_t sourceWidth, std::int32_t sourceHeight, DeviceRect s,
             bool andWhenShrinking) {
    const std::int64_t x0 = std::max(d.x, area.left);
    const std::int64_t x1 = std::min(d.x + d.width, area.right);
    const std::int64_t y0 = std::max(d.y, area.top);
    const std::int64_t y1 = std::min(d.y + d.height, area.bottom);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool combineColumns = andWhenShrinking && s.width > d.width;
    const bool combineRows = andWhenShrinking && s.height > d.height;
    const auto columns = MapAxis(d.x, d.width, x0, x1, s.x, s.width, sourceWidth, combineColumns);
    const auto rows = MapAxis(d.y, d.height, y0, y1, s.y, s.height, sourceHeight, combineRows);
    std::uint32_t* destPixels = dest.pixels.data();

    if (combineColumns || combineRows) {
        CombiningShrink(columns, rows).Run(destPixels, dest.width, x0, y0, source, sourceWidth);
        return;
    }

    const RowMaker maker(columns);
    const std::size_t rowBytes = columns.size() * sizeof(std::uint32_t);
    if (maker.WritesWholeRow() && rowBytes * rows.size() > StreamedTargetBytes) {
        StretchStreamed(maker, columns.size(), rows, destPixels + y0 * dest.width + x0, dest.width,
                        source, sourceWidth);
        return;
    }
    if (x0 == 0 && columns.size() == static_cast<std::size_t>(dest.width) &&
        maker.CopiesWholeRows(static_cast<std::size_t>(sourceWidth))) {
        CopyRowRuns(rows, destPixels + y0 * dest.width, source, rowBytes);
        return;
    }
    // A row that repeats the source row before it repeats the destination row just made.
    std::int32_t previousSource = -1;
    const std::uint32_t* previousOut = nullptr;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int32_t sy = rows[r].first;
        if (sy < 0) {
            continue;
        }
        std::uint32_t* out = destPixels + (y0 + static_cast<std::int64_t>(r)) * dest.width + x0;
        if (maker.WritesWholeRow() && sy == previousSource) {
            std::memcpy(out, previousOut, rowBytes);
        } else {
            maker.Make(out, source + std::int64_t{sy} * sourceWidth);
        }
        previousSource = sy;
        previousOut = out;
    }
}

// Stretches between two contexts in device pixels, through a copy when they share a bitmap.
BOOL StretchBetween(Bitmap& dest, const Writable& area, DeviceRect d, const Bitmap& source,
                    DeviceRect s, bool andWhenShrinking) {
    if (&dest == &source) {
        const std::vector<std::uint32_t> copy = source.pixels;
        Stretch(dest, area, d, copy.data(), source.width, source.height, s, andWhenShrinking);
    } else {
        Stretch(dest, area, d, source.pixels.data(), source.width, source.height, s,
                andWhenShrinking);
    }
    return TRUE;
}

// A block copy between unscaled contexts: the rectangle clipped by both bitmaps, row by row.
void CopyBlock(Bitmap& dest, const Writable& area, std::int64_t x, std::int64_t y,
               std::int64_t width, std::int64_t height, const Bitmap& source, std::int64_t sourceX,
               std::int64_t sourceY) {
    const std::int64_t offsetX = sourceX - x;
    const std::int64_t offsetY = sourceY - y;
    const std::int64_t x0 = std::max({x, area.left, -offsetX});
    const std::int64_t x1 = std::min({x + width, area.right, source.width - offsetX});
    const std::int64_t y0 = std::max({y, area.top, -offsetY});
    const std::int64_t y1 = std::min({y + height, area.bottom, source.height - offsetY});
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
    const Writable area = WritableArea(*context, *dest);
    const std::int64_t x0 = std::max(d->x, area.left);
    const std::int64_t x1 = std::min(d->x + d->width, area.right);
    const std::int64_t y0 = std::max(d->y, area.top);
    const std::int64_t y1 = std::min(d->y + d->height, area.bottom);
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
        CopyBlock(*dest, WritableArea(*destination, *dest), x, y, width, height, *from, sourceX,
                  sourceY);
        return TRUE;
    }
    const auto d = ToDevice(destScale, x, y, width, height);
    const auto s = ToDevice(sourceScale, sourceX, sourceY, width, height);
    if (!d || !s) {
        return FALSE;
    }
    return StretchBetween(*dest, WritableArea(*destination, *dest), *d, *from, *s, false);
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
    return StretchBetween(*dest, WritableArea(*destination, *dest), *d, *from, *s,
                          destination->stretchMode == BLACKONWHITE);
}
