#include <webp/decode.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/formats/gif_animation.h"
#include "picture/formats/webp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Big canvases only measure memset and libwebp's own speed under a sanitizer; skipping
    // them keeps the runs fast.
    int width = 0, height = 0;
    if (WebPGetInfo(data, size, &width, &height) &&
        std::int64_t(width) * height > (std::int64_t(1) << 20))
        return 0;
    auto picture = qc::ReadWebp(std::span<const std::uint8_t>(data, size));
    if (!picture) return 0;
    // Touch every pixel so a short allocation shows up under the address sanitizer.
    const qc::Bitmap& image = picture->image;
    volatile std::uint32_t sum = 0;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) sum = sum + image.pixels()[i];
    // Play every frame once and wrap, through the same canvas the player uses.
    if (picture->animation) {
        auto canvas = qc::GifCanvas::Create(picture->animation, 0x808080);
        if (canvas)
            for (std::size_t i = 0; i <= picture->animation->frames().size(); ++i)
                canvas->advance();
    }
    return 0;
}
