#pragma once

#include <cstdint>
#include <span>

namespace qc {

enum class PictureKind { None, Bmp, Jpeg, Png, Icon, Cursor, Gif, Pcx8, Pcx1, Webp, Avif, Heic };

// Decides the kind from the first 8 bytes, or for WebP, AVIF and HEIC from their container's
// header; fewer than 8 bytes are no picture.
PictureKind DetectPictureKind(std::span<const std::uint8_t> bytes);

// The word scripts see: "jpeg", "png", "bmp", "gif", "icon", "cursor", "pcx", "webp", "avif",
// "heic", or "none".
const char* PictureKindName(PictureKind kind);

}  // namespace qc
