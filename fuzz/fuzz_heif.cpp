#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/formats/heif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four megapixels cover every code path; bigger pictures only measure the codecs' speed
    // under a sanitizer and the fuzzer's memory limit.
    auto picture = qc::ReadHeifWithin(std::span<const std::uint8_t>(data, size), 4 << 20);
    if (!picture) return 0;
    // Touch every pixel so a short allocation shows up under the address sanitizer.
    const qc::Bitmap& image = picture->image;
    volatile std::uint32_t sum = 0;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) sum = sum + image.pixels()[i];
    return 0;
}
