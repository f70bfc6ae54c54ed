/*
 * Decodes a file's bytes by finding the first format row whose sniff test matches and running that
 * row's reader, then stamps the picture with the row's kind. OpaqueOver and BlendOver then turn a
 * picture with alpha into an opaque bitmap, changing a clone rather than the reader's pixels.
 * RenderForMeasuring chains decoding and OpaqueOver over white.
 */
#include "picture/formats/picture_decoder.h"

#include <algorithm>

#include "picture/formats/blend.h"
#include "picture/formats/picture_formats.h"

namespace qc {

Result<DecodedPicture> DecodePicture(std::span<const std::uint8_t> bytes) {
    const PictureFormat* format = DetectPictureFormat(bytes);
    if (!format) return Fail("not a picture of a known kind");
    auto picture = format->read(bytes);
    // The kind is set only on success; a reader's failure passes through unchanged.
    if (picture) picture->kind = format->kind;
    return picture;
}

void BlendOver(Bitmap& bitmap, std::uint32_t background) {
    // Null bitmaps and bitmaps without alpha are left alone, and clearing the flag at the end
    // makes a second call do nothing.
    if (bitmap.isNull() || !bitmap.hasAlpha()) return;
    std::uint32_t* p = bitmap.pixels();
    const std::size_t n = bitmap.pixelCount();
    for (std::size_t i = 0; i < n; ++i) p[i] = BlendPixelOver(p[i], background);
    bitmap.setHasAlpha(false);
}

Result<Bitmap> OpaqueOver(const DecodedPicture& picture, std::uint32_t background) {
    // With no alpha, the reader's image is returned without cloning.
    if (!picture.image.hasAlpha()) return picture.image;
    // The reader's bitmap may be shared with whoever else shows it; change a copy.
    auto copy = picture.image.clone();
    if (!copy) return copy;
    Bitmap& image = copy.value();
    // For a GIF, forcing the top byte to 0xFF keeps each pixel's colour and never uses
    // `background`.
    if (picture.kind == PictureKind::Gif) {
        // A GIF's transparent colour counts as an ordinary colour here.
        std::uint32_t* p = image.pixels();
        for (std::size_t i = 0, n = image.pixelCount(); i < n; ++i) p[i] |= 0xFF000000u;
        image.setHasAlpha(false);
    } else {
        BlendOver(image, background);
    }
    return copy;
}

Result<Bitmap> RenderForMeasuring(std::span<const std::uint8_t> bytes) {
    auto picture = DecodePicture(bytes);
    QC_TRY(picture);
    // 0xFFFFFF is white in the 0xRRGGBB form BlendOver expects.
    return OpaqueOver(*picture, 0xFFFFFF);
}

}  // namespace qc
