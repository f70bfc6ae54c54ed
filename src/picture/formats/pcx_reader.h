#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A run-length-coded PCX file, version 0 to 5, of 8 or of 1 bit a pixel per plane.
bool SniffPcx8(std::span<const std::uint8_t> bytes);
bool SniffPcx1(std::span<const std::uint8_t> bytes);

// Either kind.
Result<DecodedPicture> ReadPcx(std::span<const std::uint8_t> bytes);

}  // namespace qc
