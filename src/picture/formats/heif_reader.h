#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// Avif or Heic when the file opens with an ISO-BMFF 'ftyp' box whose brands name an AVIF or a
// HEIF (HEVC) image or image sequence; None otherwise.
PictureKind SniffHeif(std::span<const std::uint8_t> bytes);
bool SniffAvif(std::span<const std::uint8_t> bytes);
bool SniffHeic(std::span<const std::uint8_t> bytes);

// AVIF and HEIC through libheif: the file's primary image (for an image sequence, the still
// image it carries), with its rotation and mirroring applied, as straight-alpha pixels.
Result<DecodedPicture> ReadHeif(std::span<const std::uint8_t> bytes);

// As ReadHeif, refusing pictures above `maxPixels` before decoding (the fuzzer keeps its runs
// small this way).
Result<DecodedPicture> ReadHeifWithin(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

}  // namespace qc
