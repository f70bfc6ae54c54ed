#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A PNG file, or a PNG image inside an icon: the first four bytes of the PNG signature.
bool SniffPng(std::span<const std::uint8_t> bytes);

Result<DecodedPicture> ReadPng(std::span<const std::uint8_t> bytes);

}  // namespace qc
