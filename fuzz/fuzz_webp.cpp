#include <webp/decode.h>

#include "fuzz_reader.h"
#include "picture/formats/webp_reader.h"

namespace {

// Big canvases only measure memset and libwebp's own speed under a sanitizer; skipping them
// keeps the runs fast.
qc::Result<qc::DecodedPicture> ReadSmallWebp(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    if (WebPGetInfo(bytes.data(), bytes.size(), &width, &height) &&
        std::int64_t(width) * height > (std::int64_t(1) << 20))
        return qc::Fail("skipped: larger than a megapixel");
    return qc::ReadWebp(bytes);
}

}  // namespace

QC_FUZZ_READER(ReadSmallWebp)
