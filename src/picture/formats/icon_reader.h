#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// An icon (.ico) or cursor (.cur) directory that names at least one image.
bool SniffIcon(std::span<const std::uint8_t> bytes);
bool SniffCursor(std::span<const std::uint8_t> bytes);

// Either kind: the one image the directory's choice rule picks.
Result<DecodedPicture> ReadIcon(std::span<const std::uint8_t> bytes);

}  // namespace qc
