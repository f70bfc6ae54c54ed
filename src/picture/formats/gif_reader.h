#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A GIF file of either version.
bool SniffGif(std::span<const std::uint8_t> bytes);

Result<DecodedPicture> ReadGif(std::span<const std::uint8_t> bytes);

}  // namespace qc
