#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// A RIFF container whose form type is WEBP.
bool SniffWebp(std::span<const std::uint8_t> bytes);

// Still WebP (lossy, lossless, with or without alpha) as straight-alpha pixels; an animated one
// gives its first frame on the canvas as `image` and every frame as `animation`.
Result<DecodedPicture> ReadWebp(std::span<const std::uint8_t> bytes);

}  // namespace qc
