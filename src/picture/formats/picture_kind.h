#pragma once

#include <cstdint>
#include <span>

namespace qc {

enum class PictureKind {
    None,
    Bmp,
    Jpeg,
    Png,
    Icon,
    Cursor,
    Gif,
    Pcx8,
    PcxLowDepth,
    Webp,
    Avif,
    Heic
};

// The kind of the first row of the format table whose sniff test matches; fewer than 8 bytes
// are no picture.
PictureKind DetectPictureKind(std::span<const std::uint8_t> bytes);

// The word scripts see: "jpeg", "png", "bmp", "gif", "icon", "cursor", "pcx", "webp", "avif",
// "heic", or "none".
const char* PictureKindName(PictureKind kind);

}  // namespace qc
