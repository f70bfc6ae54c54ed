#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A JPEG file: it opens with the start-of-image marker.
bool SniffJpeg(std::span<const std::uint8_t> bytes);

Result<DecodedPicture> ReadJpeg(std::span<const std::uint8_t> bytes);

}  // namespace qc
