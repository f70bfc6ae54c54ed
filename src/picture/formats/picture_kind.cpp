/*
 * Maps bytes to a kind and a kind to its script word through the format table, giving None or
 * "none" when no row matches.
 */
#include "picture/formats/picture_kind.h"

#include "picture/formats/picture_formats.h"

namespace qc {

PictureKind DetectPictureKind(std::span<const std::uint8_t> bytes) {
    const PictureFormat* format = DetectPictureFormat(bytes);
    return format ? format->kind : PictureKind::None;
}

const char* PictureKindName(PictureKind kind) {
    const PictureFormat* format = PictureFormatOf(kind);
    return format ? format->name : "none";
}

}  // namespace qc
