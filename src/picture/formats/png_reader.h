#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

Result<DecodedPicture> ReadPng(std::span<const std::uint8_t> bytes);

}  // namespace qc
