#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <cstdint>

// The image that the window system holds for a top-level window: what the desktop receives.
// Header-only, so that the tests of every program can check their windows with it.
inline const QImage* BackingImage(QWidget& top) {
    QBackingStore* store = top.backingStore();
    return store != nullptr ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
}

// Pixels of an RGB32 image whose alpha is not 0xFF. QImage::pixel() reports every RGB32 pixel as
// opaque, so the raw words are read.
inline int NotOpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += (row[x] >> 24) != 0xFFu;
        }
    }
    return count;
}
