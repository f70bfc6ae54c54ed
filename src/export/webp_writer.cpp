#include "export/webp_writer.h"

#include <webp/encode.h>

#include "export/export_errors.h"

namespace qc {

Result<std::vector<std::uint8_t>> EncodeWebp(const PixelView& view, int quality) {
    if (view.isEmpty()) return Fail("there are no pixels to encode");
    if (view.width > WEBP_MAX_DIMENSION || view.height > WEBP_MAX_DIMENSION)
        return Fail(ExportError::EncodingFailed, "WebP holds at most 16383 pixels a side");
    // 0xAARRGGBB words lie in memory as blue, green, red, alpha on the little-endian machines
    // we build for, which is WebP's BGRA.
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeBGRA(reinterpret_cast<const std::uint8_t*>(view.pixels), view.width, view.height,
                       int(view.strideBytes), float(quality), &encoded);
    if (size == 0 || !encoded) {
        WebPFree(encoded);
        return Fail(ExportError::EncodingFailed, "the WebP encoder failed");
    }
    std::vector<std::uint8_t> bytes(encoded, encoded + size);
    WebPFree(encoded);
    return bytes;
}

}  // namespace qc
