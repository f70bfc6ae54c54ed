#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/pixel_view.h"

namespace qc {

constexpr std::size_t kBmpHeaderBytes = 54;

// Bytes per row of a 24-bit BMP: 3 × width rounded up to a multiple of 4.
constexpr std::size_t BmpStride(int width) {
    return (std::size_t(width) * 24 + 31) / 32 * 4;
}

// The whole 24-bit bottom-up BMP file of the pixels (alpha dropped): the picture-area snapshot.
// Empty for an empty view or one too large for the 32-bit size fields.
std::vector<std::uint8_t> EncodePictureSnapshot(const PixelView& view);
std::vector<std::uint8_t> EncodePictureSnapshot(const Bitmap& bitmap);

}  // namespace qc
