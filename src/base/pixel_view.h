#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bitmap.h"

namespace qc {

// Read-only 32-bit pixels 0xAARRGGBB somebody else owns, e.g. a QImage's bits, so encoders
// take them without a copy. strideBytes is the distance between the starts of two rows.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t strideBytes = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return !pixels || width <= 0 || height <= 0; }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(y) * strideBytes);
    }
};

inline PixelView ViewOf(const Bitmap& bitmap) {
    return {bitmap.pixels(), std::ptrdiff_t(bitmap.width()) * 4, bitmap.width(), bitmap.height()};
}

}  // namespace qc
