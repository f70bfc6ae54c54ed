#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/formats/animation.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// Uses all a reader gave, so that a fault shows where the program would meet it: every pixel is
// touched (a short allocation shows up under the address sanitizer) and every frame is played
// once and wrapped, through the same canvas the player uses.
inline void UseAll(const DecodedPicture& picture) {
    const Bitmap& image = picture.image;
    volatile std::uint32_t sum = 0;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) sum = sum + image.pixels()[i];
    if (picture.animation) {
        auto canvas = AnimationCanvas::Create(picture.animation, 0x808080);
        if (canvas)
            for (std::size_t i = 0; i <= picture.animation->frames().size(); ++i) canvas->advance();
    }
}

}  // namespace qc

// The whole fuzzer for a reader whose pictures need no checks beyond UseAll.
#define QC_FUZZ_READER(read)                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {           \
        if (auto picture = read(std::span<const std::uint8_t>(data, size))) qc::UseAll(*picture); \
        return 0;                                                                                 \
    }
