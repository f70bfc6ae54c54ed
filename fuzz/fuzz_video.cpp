#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "video/clip_reader.h"

// The clip reader's demuxing and decoding glue over FFmpeg: open, read some frames touching
// every pixel, then go back to the start as a looping player does and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    qc::ClipOpenOptions options;
    options.takeFirstMinute = true;
    // Large frames only measure the decoders under the sanitizers; small ones keep runs fast.
    options.maxSide = 512;
    options.decoderThreads = 1;
    options.workDeadlineMs = 2000;
    auto reader = qc::ClipReader::Open(bytes, options);
    if (!reader) return 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 24; ++i) {
            auto frame = reader->next();
            if (!frame || !*frame) break;
            const qc::Bitmap& image = (*frame)->image;
            if (image.width() != reader->info().width || image.height() != reader->info().height)
                __builtin_trap();
            volatile std::uint32_t sum = 0;
            for (std::size_t p = 0; p < image.pixelCount(); ++p) sum = sum + image.pixels()[p];
        }
        if (!reader->rewind()) break;
    }
    return 0;
}
