#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A Windows bitmap file: it opens with "BM".
bool SniffBmp(std::span<const std::uint8_t> bytes);

Result<DecodedPicture> ReadBmp(std::span<const std::uint8_t> bytes);

}  // namespace qc
