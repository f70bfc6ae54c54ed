#pragma once

#include <cstdint>
#include <span>

namespace qc {

// The orientation (1–8) an Exif block asks for, read with libexif from a JPEG APP1 payload
// that starts "Exif\0\0". 1 (as stored) when the block has no orientation, names a value
// outside 1–8, or cannot be read at all: a damaged block never costs the picture.
int ExifOrientation(std::span<const std::uint8_t> app1Payload);

}  // namespace qc
