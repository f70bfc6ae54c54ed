#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A run-length-coded PCX file, version 0 to 5: 8 bits a pixel in each plane (a palette of 256,
// RGB or RGBA), or 1, 2 or 4 bits in up to 4 planes (at most 16 colours).
bool SniffPcx8(std::span<const std::uint8_t> bytes);
bool SniffPcxLowDepth(std::span<const std::uint8_t> bytes);

// Either kind.
Result<DecodedPicture> ReadPcx(std::span<const std::uint8_t> bytes);

}  // namespace qc
