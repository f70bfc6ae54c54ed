#include <cstdlib>

#include "fuzz_reader.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Big screens only measure memset (under a sanitizer); skipping them keeps the runs fast.
    if (size >= 10 && std::size_t(data[6] | data[7] << 8) * std::size_t(data[8] | data[9] << 8) >
                          (std::size_t(1) << 18))
        return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    auto picture = qc::ReadGif(bytes);
    if (!picture) return 0;
    qc::UseAll(*picture);
    // The frame stream the export reads must give the same frames as the whole-file reader.
    auto stream = qc::GifFrameStream::FromBytes(bytes, 0);
    if (!stream) std::abort();
    std::size_t frames = 0;
    while (stream->next()) ++frames;
    if (frames != (picture->animation ? picture->animation->frames().size() : 1)) std::abort();
    return 0;
}
